// Hexadecimal digits of the ASCII status replies.
#include <driver/filter/device/UASCIIStatus.h>

// Turns hexadecimal characters of either case into numbers, with 0 for a character that is no
// digit; a pair puts its first digit in the high half, so "4a" gives 0x4A.
std::uint8_t UASCIIStatus::GetHexCharCodeToNumber(unsigned char digit)
{
    if (digit >= '0' && digit <= '9')
        return std::uint8_t(digit - '0');
    if (digit >= 'A' && digit <= 'F')
        return std::uint8_t(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f')
        return std::uint8_t(digit - 'a' + 10);
    return 0;
}

std::uint8_t UASCIIStatus::GetHexCharCodeToNumber(const unsigned char* digits)
{
    return std::uint8_t(GetHexCharCodeToNumber(digits[0]) << 4 | GetHexCharCodeToNumber(digits[1]));
}
