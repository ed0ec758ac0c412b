// RC4 keystream cipher.
#include <netsetup/core/CKLARC4.h>

#include <netsetup/core/EKLException.h>

#include <bit>
#include <cstring>
#include <new>
#include <utility>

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

namespace {

// (a + b) modulo 256 for an a below 256. On x86-64 that is one byte-wide addition, which leaves
// the higher bits of a clear, so the sum indexes the state as it stands, with no masking step.
inline uint64_t addModulo256(uint64_t a, uint64_t b)
{
#if defined(__x86_64__) && defined(__GNUC__)
    asm("addb %b1, %b0" : "+r"(a) : "r"(b) : "cc");
    return a;
#else
    return (a + b) & 0xff;
#endif
}

// The keystream over a state of any cell width, in blocks of `Block` bytes (a multiple of 8 that
// divides 256), each eight applied with one load and one store. Once i is one short of a multiple
// of the block, the next `Block` values of i lie in one aligned run of the state, so each is a
// fixed offset from one pointer and needs no wrapping of its own; the block is laid out whole
// (its steps forced inline, which the compiler gives up on past about 64).
template <typename Cell, uint32_t Block>
void keystream(Cell* __restrict s, uint8_t& iReg, uint8_t& jReg, unsigned char* out, const unsigned char* in,
    uint32_t length)
{
    static_assert(Block % 8 == 0 && 256 % Block == 0);
    uint8_t i = iReg, j = jReg;
    auto next = [&]() -> uint64_t {
        ++i;
        const Cell si = s[i];
        j = static_cast<uint8_t>(j + si);
        const Cell sj = s[j];
        s[i] = sj;
        s[j] = si;
        return s[static_cast<uint8_t>(si + sj)];
    };
    uint32_t k = 0;
    for (; k < length && (i & (Block - 1)) != Block - 1; ++k)
        out[k] = static_cast<unsigned char>(in[k] ^ next());
    uint64_t wideJ = j;
    for (; k + Block <= length; k += Block) {
        Cell* const run = s + static_cast<uint8_t>(i + 1);
        auto word = [&]<size_t W>(std::integral_constant<size_t, W>) __attribute__((always_inline)) {
            uint64_t key = 0;
            auto step = [&]<size_t Q>(std::integral_constant<size_t, Q>) __attribute__((always_inline)) {
                const uint64_t si = run[8 * W + Q];
                wideJ = addModulo256(wideJ, si);
                const uint64_t sj = s[wideJ];
                run[8 * W + Q] = static_cast<Cell>(sj);
                s[wideJ] = static_cast<Cell>(si);
                key |= static_cast<uint64_t>(s[addModulo256(si, sj)]) << (8 * Q);
            };
            [&]<size_t... Q>(std::index_sequence<Q...>) __attribute__((always_inline)) {
                (step(std::integral_constant<size_t, Q>()), ...);
            }(std::make_index_sequence<8>());
            if constexpr (std::endian::native == std::endian::big)
                key = __builtin_bswap64(key);
            uint64_t data;
            std::memcpy(&data, in + k + 8 * W, 8);
            data ^= key;
            std::memcpy(out + k + 8 * W, &data, 8);
        };
        [&]<size_t... W>(std::index_sequence<W...>) __attribute__((always_inline)) {
            (word(std::integral_constant<size_t, W>()), ...);
        }(std::make_index_sequence<Block / 8>());
        i = static_cast<uint8_t>(i + Block);
    }
    j = static_cast<uint8_t>(wideJ);
    for (; k < length; ++k)
        out[k] = static_cast<unsigned char>(in[k] ^ next());
    iReg = i;
    jReg = j;
}

} // namespace

void arcfour_encrypt(ArcfourContext* context, unsigned char* out, const unsigned char* in, uint32_t length)
{
    uint8_t i = static_cast<uint8_t>(context->i);
    uint8_t j = static_cast<uint8_t>(context->j);
    if (length >= 4096) {
        // Long runs work on a copy in 32-bit cells, which the processor swaps without merging
        // partial registers; the bytes go back afterwards.
        uint32_t wide[256];
        for (int k = 0; k < 256; ++k)
            wide[k] = context->state[k];
        keystream<uint32_t, 128>(wide, i, j, out, in, length);
        for (int k = 0; k < 256; ++k)
            context->state[k] = static_cast<unsigned char>(wide[k]);
        // The copy is key material: it does not stay behind on the stack.
        volatile uint32_t* wipe = wide;
        for (int k = 0; k < 256; ++k)
            wipe[k] = 0;
    } else {
        keystream<unsigned char, 8>(context->state, i, j, out, in, length);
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
