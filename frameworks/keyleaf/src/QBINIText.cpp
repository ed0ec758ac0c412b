// Character-level helpers of the INI reader.
#include "QBINIText.h"

namespace QBINIText {

namespace {

// Turns file bytes into UTF-8 text and supplies the steps the INI reader takes over it: trimming,
// finding newlines and counting characters. decode picks one decoder, which returns the whole text
// or nothing with the error set. codePointAt holds the strict UTF-8 check that the UTF-8 decoder,
// the trimmer and the counter share. The latter two also meet invalid bytes, since text can reach
// the parser without being decoded, and they must cope with them rather than refuse.
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which decodeUTF16 ensures. Each byte
// after the first carries 6 bits: 0x20AC becomes E2 82 AC.
void appendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> refuse(std::error_code& error)
{
    error = std::make_error_code(std::errc::illegal_byte_sequence);
    return std::nullopt;
}

std::optional<std::string> decodeASCII(std::string_view bytes, std::error_code& error)
{
    for (unsigned char byte : bytes)
        if (byte >= 0x80)
            return refuse(error);
    // ASCII bytes are already valid UTF-8, so a copy is enough.
    return std::string(bytes);
}

std::optional<std::string> decodeUTF8(std::string_view bytes, std::error_code& error)
{
    // Only one mark is dropped; a second one stays in the text as a character.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        CodePoint c = codePointAt(bytes, at);
        if (!c.valid)
            return refuse(error);
        at += c.length;
    }
    return std::string(bytes);
}

std::optional<std::string> decodeUTF16(std::string_view bytes, std::error_code& error)
{
    // Also guarantees that unitAt finds its second byte, as it is called with even offsets below
    // the size. Empty input passes and gives an empty text.
    if (bytes.size() % 2 != 0)
        return refuse(error);
    bool bigEndian = true;
    std::size_t at = 0;
    if (bytes.size() >= 2) {
        auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
        if (b0 == 0xFE && b1 == 0xFF) {
            at = 2;
        } else if (b0 == 0xFF && b1 == 0xFE) {
            bigEndian = false;
            at = 2;
        }
    }
    auto unitAt = [&](std::size_t i) -> char32_t {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>((hi << 8) | lo);
    };
    std::string out;
    // Exact for pure ASCII content without a mark; other text may make the string grow.
    out.reserve(bytes.size() / 2);
    while (at < bytes.size()) {
        char32_t unit = unitAt(at);
        at += 2;
        // A low surrogate is valid only after a high one, and those are consumed together below.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return refuse(error);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (at >= bytes.size())
                return refuse(error);
            char32_t low = unitAt(at);
            if (low < 0xDC00 || low > 0xDFFF)
                return refuse(error);
            at += 2;
            // Each half gives 10 bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUTF8(out, unit);
    }
    return out;
}

} // namespace

// Needs `at` inside the text. A sequence that is cut off or malformed gives a default CodePoint,
// which callers recognise by its valid flag.
CodePoint codePointAt(std::string_view text, std::size_t at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length;
    char32_t value;
    char32_t minimum;
    // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and F5 upwards
    // would exceed 0x10FFFF; all of these fall to the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte))
            return {};
        value = (value << 6) | (byte & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 AF has the right shape but yields 0x2F, below
    // 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length, true};
}

bool isBlank(char32_t c)
{
    // Newline characters are not blanks here, so trimming leaves them alone.
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

// Returns a view into the caller's text, which must outlive it. An invalid sequence counts as text
// and stops the trimming at that end.
std::string_view trimmed(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size()) {
        auto byte = static_cast<unsigned char>(text[first]);
        if (byte < 0x80) {
            if (byte != ' ' && byte != '\t')
                break;
            ++first;
            continue;
        }
        CodePoint c = codePointAt(text, first);
        if (!c.valid || !isBlank(c.value))
            break;
        first += c.length;
    }
    std::size_t end = text.size();
    // The bound at `first` makes an all-blank text end as an empty view.
    while (end > first) {
        auto byte = static_cast<unsigned char>(text[end - 1]);
        if (byte < 0x80) {
            if (byte != ' ' && byte != '\t')
                break;
            --end;
            continue;
        }
        // Step back to the lead byte of the last sequence and check that it ends exactly here.
        std::size_t start = end - 1;
        // Goes back three bytes at most, as no sequence is longer than four.
        while (start > first && end - start < 4 && isContinuation(static_cast<unsigned char>(text[start])))
            --start;
        CodePoint c = codePointAt(text, start);
        // For "a" followed by C2 A0, end is 3 and start 1; the sequence is 2 long and ends at 3,
        // so the no-break space is cut and end becomes 1.
        if (!c.valid || start + c.length != end || !isBlank(c.value))
            break;
        end = start;
    }
    return text.substr(first, end - first);
}

// Returns the length of the newline in bytes, or 0 when there is none at `at`, which must lie
// inside the text.
std::size_t newlineLengthAt(std::string_view text, std::size_t at)
{
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x0A && byte <= 0x0D)
        return 1;
    std::size_t left = text.size() - at;
    // C2 85 is NEL, and E2 80 A8 or A9 below is LS or PS. The count of bytes left prevents reading
    // past a sequence cut off at the end.
    if (byte == 0xC2 && left >= 2 && static_cast<unsigned char>(text[at + 1]) == 0x85)
        return 2;
    if (byte == 0xE2 && left >= 3 && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        auto last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0xA8 || last == 0xA9)
            return 3;
    }
    return 0;
}

uint64_t characterCount(std::string_view text)
{
    uint64_t count = 0;
    // Relies on a length above zero for invalid bytes as well; with zero the loop would not end.
    for (std::size_t at = 0; at < text.size(); ++count)
        at += codePointAt(text, at).length;
    return count;
}

std::optional<std::string> decode(std::string_view bytes, QBINIEncoding encoding, std::error_code& error)
{
    switch (encoding) {
    case QBINIEncoding::ASCII:
        return decodeASCII(bytes, error);
    case QBINIEncoding::UTF8:
        return decodeUTF8(bytes, error);
    case QBINIEncoding::UTF16:
        return decodeUTF16(bytes, error);
    }
    // Reached only when the value is none of the enumerators.
    error = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
}

} // namespace QBINIText
