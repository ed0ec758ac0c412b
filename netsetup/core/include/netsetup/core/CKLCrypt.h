// The library's pair cipher: data enciphered two bytes at a time under a 6-byte key (only bytes
// 4 and 5 count). It keeps no state and raises nothing: bad arguments give false.
#pragma once

#include <cstdint>

class CKLCrypt {
public:
    // A null output is a size query: the length needed is stored and false returned.
    static bool CryptMode0(bool encipher, unsigned char* out, uint32_t* outLength, const unsigned char* in,
                           uint32_t inLength, const unsigned char* key);
};
