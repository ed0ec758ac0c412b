// RC4 keystream cipher.
#include <netsetup/core/CKLARC4.h>

#include <netsetup/core/EKLException.h>

#include <cstring>
#include <new>

#define KL_ARC4_TAG "KLMDKLPCEncrypt"
#define KL_ARC4_FILE "KLARC4"

void arcfour_init(ArcfourContext* context, const unsigned char* key, uint32_t keyLength)
{
    for (uint32_t k = 0; k < 256; ++k)
        context->state[k] = static_cast<unsigned char>(k);
    uint32_t j = 0;
    for (uint32_t k = 0; k < 256; ++k) {
        j = (j + context->state[k] + key[k % keyLength]) & 0xFF;
        unsigned char t = context->state[k];
        context->state[k] = context->state[j];
        context->state[j] = t;
    }
    context->i = 0;
    context->j = 0;
}

void arcfour_encrypt(ArcfourContext* context, unsigned char* out, const unsigned char* in, uint32_t length)
{
    uint32_t i = context->i;
    uint32_t j = context->j;
    unsigned char* s = context->state;
    for (uint32_t k = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        unsigned char t = s[i];
        s[i] = s[j];
        s[j] = t;
        out[k] = static_cast<unsigned char>(in[k] ^ s[(s[i] + s[j]) & 0xFF]);
    }
    context->i = i;
    context->j = j;
}

CKLARC4::CKLARC4() : m_context(nullptr), m_keyed(false) {}

CKLARC4::~CKLARC4()
{
    if (m_context) {
        volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(m_context);
        for (size_t k = 0; k < sizeof(ArcfourContext); ++k)
            p[k] = 0;
        delete m_context;
    }
    m_keyed = false;
}

void CKLARC4::Initialize(const unsigned char* key, int keyLength)
{
    KL_TRY
    {
        if (!key || keyLength <= 0)
            KL_THROW(EKLNullObjectException, KL_ARC4_TAG, KL_ARC4_FILE);
        if (!m_context) {
            m_context = new (std::nothrow) ArcfourContext;
            if (!m_context)
                KL_THROW(EKLMemoryAllocException, KL_ARC4_TAG, KL_ARC4_FILE);
        }
        arcfour_init(m_context, key, static_cast<uint32_t>(keyLength));
        m_keyed = true;
    }
    KL_TRANSLATE(KL_ARC4_TAG, KL_ARC4_FILE)
}

void CKLARC4::Encrypt(unsigned char* out, const unsigned char* in, int length)
{
    KL_TRY
    {
        if (!out || !in || length <= 0 || !m_keyed || !m_context)
            KL_THROW(EKLNullObjectException, KL_ARC4_TAG, KL_ARC4_FILE);
        arcfour_encrypt(m_context, out, in, static_cast<uint32_t>(length));
    }
    KL_TRANSLATE(KL_ARC4_TAG, KL_ARC4_FILE)
}
