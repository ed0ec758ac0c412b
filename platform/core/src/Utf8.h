// UTF-8 checks shared by the document readers and writers. Private to the platform core.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::detail {

// The offset of the first byte that does not begin a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included), or nothing when all of `text` is well formed.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

inline bool isValidUtf8(std::string_view text)
{
    return !firstInvalidUtf8(text);
}

} // namespace platform::detail
