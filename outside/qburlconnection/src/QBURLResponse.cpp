/*
 * Decodes the stored body to text on demand, after checking it byte by byte for well-formed UTF-8.
 */
#include <qburlconnection/QBURLResponse.h>

#include <cstdint>

std::optional<std::string> QBURLResponse::responseString() const
{
    if (!isValidUTF8(m_data))
        return std::nullopt;
    return m_data;
}

bool QBURLResponse::isValidUTF8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length;
        std::uint32_t point;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // The sequence is cut off by the end of the input, as with a lone C3.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, this holds the smallest code point that needs that many
        // bytes. C0 AF decodes to 0x2F, below 0x80, and is refused as overlong; ED A0 80 gives the
        // surrogate 0xD800 and F4 90 80 80 gives 0x110000, past the end of Unicode.
        static constexpr std::uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
