// Pair cipher of the resource containers.
#include <netsetup/core/CKLCrypt.h>

namespace {

// Rotation counts, chosen by the low four bits of key byte 5.
const uint32_t hash[16] = {5, 11, 3, 14, 9, 1, 12, 7, 2, 15, 6, 10, 13, 4, 8, 0};

uint16_t rotateLeft(uint16_t word, unsigned s)
{
    return s == 0 ? word : static_cast<uint16_t>((word << s) | (word >> (16 - s)));
}

uint16_t rotateRight(uint16_t word, unsigned s)
{
    return s == 0 ? word : static_cast<uint16_t>((word >> s) | (word << (16 - s)));
}

} // namespace

bool CKLCrypt::CryptMode0(bool encipher, unsigned char* out, uint32_t* outLength, const unsigned char* in,
                          uint32_t inLength, const unsigned char* key)
{
    if (!outLength || !in || !key || inLength == 0)
        return false;
    if (!encipher && (inLength & 1))
        return false;
    uint32_t needed = encipher ? inLength + (inLength & 1) : inLength;
    if (!out) {
        *outLength = needed;
        return false;
    }
    if (*outLength < needed)
        return false;
    const unsigned char k4 = key[4];
    const unsigned char k5 = key[5];
    const unsigned s = hash[k5 & 15] & 15;
    for (uint32_t i = 0; i < inLength; i += 2) {
        if (encipher) {
            unsigned char a = static_cast<unsigned char>(in[i] ^ k4);
            unsigned char b = static_cast<unsigned char>(i + 1 < inLength ? in[i + 1] ^ k5 : 0);
            uint16_t word = rotateLeft(static_cast<uint16_t>(a | (b << 8)), s);
            out[i] = static_cast<unsigned char>(word & 0xFF);
            out[i + 1] = static_cast<unsigned char>(word >> 8);
        } else {
            uint16_t word = rotateRight(static_cast<uint16_t>(in[i] | (in[i + 1] << 8)), s);
            out[i] = static_cast<unsigned char>((word & 0xFF) ^ k4);
            out[i + 1] = static_cast<unsigned char>((word >> 8) ^ k5);
        }
    }
    return true;
}
