// Character-level helpers of the INI reader: UTF-8 stepping, blanks, newlines and decoding of file bytes.
// Every function checks its bounds itself, so text that is not valid UTF-8 is safe to pass.
#pragma once

#include <keyleaf/QBINIFile.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace QBINIText {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 1; // bytes taken; 1 for an invalid byte
    bool valid = false;
};

// The code point that starts at `at` (< text.size()); a byte that starts no valid sequence is one
// invalid code point of length 1.
CodePoint codePointAt(std::string_view text, std::size_t at);

// Space, tab and the other Unicode space separators (class Zs).
bool isBlank(char32_t c);

// `text` without leading and trailing blanks.
std::string_view trimmed(std::string_view text);

// Bytes of the newline character at `at`, 0 when none stands there.
std::size_t newlineLengthAt(std::string_view text, std::size_t at);
// Whether a newline character can start with this byte (a quick test before newlineLengthAt).
inline bool mayStartNewline(unsigned char byte)
{
    return (byte >= 0x0A && byte <= 0x0D) || byte == 0xC2 || byte == 0xE2;
}

// Characters (code points, invalid bytes counted one each) in text.
uint64_t characterCount(std::string_view text);

std::optional<std::string> decode(std::string_view bytes, QBINIEncoding encoding, std::error_code& error);

} // namespace QBINIText
