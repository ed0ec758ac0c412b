// Byte swaps in place.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

// Reverses the byte order of a 16-bit or 32-bit integer through a non-null pointer, so 0x1234
// becomes 0x3412 and a second call restores it.
class UBasisEndianSwap {
public:
    static DriverStatus Swap(std::uint16_t* value)
    {
        *value = std::uint16_t((*value >> 8) | (*value << 8));
        return kDriverNoErr;
    }
    static DriverStatus Swap(std::uint32_t* value)
    {
        std::uint32_t v = *value;
        *value = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        return kDriverNoErr;
    }
};
