// Hexadecimal digits of the printer's ASCII status replies.
#pragma once

#include <cstdint>

class UASCIIStatus {
public:
    virtual ~UASCIIStatus() = default;
    // "0"-"9", "A"-"F", "a"-"f"; every other byte is 0.
    static std::uint8_t GetHexCharCodeToNumber(unsigned char digit);
    // The two digits at `digits`, the first as the high nibble.
    static std::uint8_t GetHexCharCodeToNumber(const unsigned char* digits);
};
