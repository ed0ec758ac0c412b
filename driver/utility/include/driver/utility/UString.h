// Zero-terminated string helpers.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstddef>
#include <cstdint>

class UString {
public:
    // Copies at most `size` bytes; no terminator is added when the source fills them.
    static void CopyString(const char* source, char* destination, std::size_t size);
    // Up to 8 hexadecimal digits. -108 for null, -50 for an empty or longer text; at the first other
    // character the value becomes 0 and the status stays 0.
    static DriverStatus HexStringToNum(const char* text, std::uint64_t* value);
};
