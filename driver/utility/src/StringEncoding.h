// Conversions between the platform's UTF-8 text, UTF-16 units and the byte encodings the driver names.
#pragma once

#include <driver/utility/DriverTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace string_encoding {

// Bytes in `encoding` to UTF-8; nothing when they are not valid in it. With `external`, a leading
// byte-order mark of UTF-16 or UTF-32 is honoured and dropped.
std::optional<std::string> decode(const void* bytes, std::size_t length, TextEncoding encoding, bool external);
// UTF-8 to bytes in `encoding`. A character the encoding lacks becomes `lossByte`, or fails the
// conversion when it is 0. With `external`, UTF-16 and UTF-32 get a byte-order mark.
std::optional<std::string> encode(const std::string& utf8, TextEncoding encoding, std::uint8_t lossByte, bool external);
bool isKnown(TextEncoding encoding);

// UTF-16 units of valid UTF-8 (invalid sequences become U+FFFD) and back (lone surrogates become U+FFFD).
std::u16string toUTF16(const std::string& utf8);
std::string fromUTF16(const std::u16string& units);
bool isValidUTF8(const std::string& text);

} // namespace string_encoding
