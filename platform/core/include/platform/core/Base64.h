// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Base64 {
public:
    // One line, padded, without line breaks.
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);

    // The lenient reading of text that went through mail or editors: characters outside the alphabet
    // (line breaks, spaces, anything else) are skipped, and reading stops at the first "=". A final group
    // of a single character carries no whole byte and is dropped.
    static std::vector<std::uint8_t> decode(std::string_view text);
};

} // namespace platform
