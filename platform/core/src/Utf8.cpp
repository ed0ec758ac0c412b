// UTF-8 well-formedness, after the table of well-formed byte sequences in the Unicode standard.
#include "Utf8.h"

#include <cstdint>

namespace platform::detail {

// Walks the text one sequence at a time: the lead byte fixes the length and the range allowed for
// the second byte, and later bytes need only be continuation bytes.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            // Stray continuation bytes, C0 and C1 (always overlong) and leads above F4 end up
            // here.
            return i;
        }
        // A sequence cut off by the end is reported at its lead: "a" followed by E2 82 gives 1.
        // The check also keeps the reads below in bounds.
        if (size - i < length)
            return i;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return i;
        i += length;
    }
    return std::nullopt;
}

} // namespace platform::detail
