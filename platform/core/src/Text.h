// Small text helpers shared by the value accessors and the document checks. Private to the platform core.
#pragma once

#include <string_view>

namespace platform::detail {

inline bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// `text` without the ASCII spaces, tabs and line ends around it.
inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace platform::detail
