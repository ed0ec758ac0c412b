// Value of one hexadecimal digit, shared by the text readers. Private to the platform core.
#pragma once

namespace platform::detail {

// 0 to 15, or -1 for a character that is no hex digit.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace platform::detail
