// MD5 message digest (RFC 1321).
#include <netsetup/core/CKLMD5.h>

#include <netsetup/core/EKLException.h>

#include <cstring>

namespace {

inline uint32_t rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                        14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

void MD5Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t x[16];
    for (int k = 0; k < 16; ++k)
        x[k] = static_cast<uint32_t>(block[4 * k]) | static_cast<uint32_t>(block[4 * k + 1]) << 8 |
               static_cast<uint32_t>(block[4 * k + 2]) << 16 | static_cast<uint32_t>(block[4 * k + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int k = 0; k < 64; ++k) {
        uint32_t f;
        int g;
        if (k < 16) {
            f = F(b, c, d);
            g = k;
        } else if (k < 32) {
            f = G(b, c, d);
            g = (5 * k + 1) & 15;
        } else if (k < 48) {
            f = H(b, c, d);
            g = (3 * k + 5) & 15;
        } else {
            f = I(b, c, d);
            g = (7 * k) & 15;
        }
        uint32_t next = b + rotate(a + f + kSine[k] + x[g], kShift[k]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Encode(unsigned char* out, const uint32_t* in, unsigned length)
{
    for (unsigned i = 0, j = 0; j < length; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i] & 0xff);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xff);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xff);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xff);
    }
}

} // namespace

void MD5Init(MD5_CTX* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX* context, const unsigned char* input, uint32_t length)
{
    uint32_t index = (context->count[0] >> 3) & 0x3F;
    if ((context->count[0] += length << 3) < (length << 3))
        context->count[1]++;
    context->count[1] += length >> 29;
    uint32_t partLength = 64 - index;
    uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(&context->buffer[index], input, partLength);
        MD5Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64)
            MD5Transform(context->state, &input[i]);
        index = 0;
    }
    if (length > i)
        std::memcpy(&context->buffer[index], &input[i], length - i);
}

void MD5Final(unsigned char digest[16], MD5_CTX* context)
{
    static const unsigned char padding[64] = {0x80};
    unsigned char bits[8];
    Encode(bits, context->count, 8);
    uint32_t index = (context->count[0] >> 3) & 0x3f;
    uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLength);
    MD5Update(context, bits, 8);
    Encode(digest, context->state, 16);
    std::memset(context, 0, sizeof *context);
}

CKLMD5::CKLMD5() : m_digest{} {}

CKLMD5::~CKLMD5()
{
    volatile unsigned char* p = m_digest;
    for (int k = 0; k < 16; ++k)
        p[k] = 0;
}

bool CKLMD5::MakeMessageDigest(const unsigned char* bytes, int length)
{
    KL_TRY
    {
        if (length < 0 || (length > 0 && !bytes))
            KL_THROW(EKLInvalidParamException, "KLMDKLPCEncrypt", "KLMD5");
        MD5_CTX context;
        MD5Init(&context);
        if (length > 0)
            MD5Update(&context, bytes, static_cast<uint32_t>(length));
        MD5Final(m_digest, &context);
        return true;
    }
    KL_TRANSLATE("KLMDKLPCEncrypt", "KLMD5")
}

const unsigned char* CKLMD5::GetMessageDigest() const { return m_digest; }
int CKLMD5::GetMessageDigestLength() const { return 16; }
