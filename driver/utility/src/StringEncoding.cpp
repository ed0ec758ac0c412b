/*
 * Converts text between UTF-8 and other encodings, with UTF-8 as the form in the middle. The
 * Unicode encodings are handled by hand, on top of nextCodePoint for reading and appendUTF8 for
 * writing; the remaining ones go through iconv under the name iconvName gives. decode is strict
 * about its input, while the UTF-16 helpers put U+FFFD in place of what they can't represent. The
 * functions keep no state between calls.
 */
#include "StringEncoding.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace string_encoding {

namespace {

// Null means iconv isn't used for the encoding. That covers the Unicode ones too, so isKnown,
// decode and encode have to test for those separately.
const char* iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case kTextEncodingMacRoman:
        return "MACINTOSH";
    case kTextEncodingMacJapanese:
    case kTextEncodingShiftJIS:
        return "SHIFT_JIS";
    case kTextEncodingWindowsLatin1:
        return "CP1252";
    case kTextEncodingISOLatin1:
        return "ISO-8859-1";
    case kTextEncodingASCII:
        return "ASCII";
    case kTextEncodingEUC_JP:
        return "EUC-JP";
    default:
        return nullptr;
    }
}

// One code point from UTF-8 at `i`; -1 for an invalid sequence (i then moves past one byte).
long nextCodePoint(const std::string& s, std::size_t& i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte gives the number of continuation bytes. C0, C1 and F5 upwards match no range,
    // because they could only start overlong forms or values above U+10FFFF.
    int extra = c >= 0xF0 && c <= 0xF4 ? 3 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xC2 && c <= 0xDF) ? 1 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return -1;
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
    // 0x0F, so cp goes from 0x2 to 0x82 and then 0x20AC.
    long cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(i + std::size_t(k));
        if ((n & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    static const long minimum[] = {0, 0x80, 0x800, 0x10000};
    // Well-formed bytes can still spell a forbidden value: E0 80 80 gives 0, below the three-byte
    // minimum of 0x800. Surrogates are refused as well, since they belong to UTF-16 alone.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// Expects a valid code point, as nothing is checked here; callers replace or refuse surrogates and
// values that are too large beforehand.
void appendUTF8(std::string& out, long cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::optional<std::string> throughIconv(const char* to, const char* from, const std::string& input, std::uint8_t lossByte)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::string out;
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // The output is saved before the result is looked at, because iconv may have converted
        // part of the input before it stopped.
        out.append(buffer.data(), buffer.size() - outLeft);
        if (result != std::size_t(-1))
            continue;
        // The buffer was merely full. Its bytes are already in out, and iconv has moved in
        // forward, so the next round carries on with an empty buffer.
        if (errno == E2BIG)
            continue;
        // Needs UTF-8 input, since nextCodePoint is what finds the end of the character to skip. A
        // lossByte of 0 turns the replacement off and the conversion fails.
        if (errno == EILSEQ && lossByte && std::strcmp(from, "UTF-8") == 0) {
            // A character the target lacks: the loss byte stands for it.
            std::size_t pos = std::size_t(in - input.data());
            nextCodePoint(input, pos);
            out += char(lossByte);
            // inLeft has to shrink before in moves, because the distance skipped is measured from
            // the old in.
            inLeft -= pos - std::size_t(in - input.data());
            in = const_cast<char*>(input.data()) + pos;
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

bool isUTF16(TextEncoding e)
{
    return e == kTextEncodingUTF16 || e == kTextEncodingUTF16BE || e == kTextEncodingUTF16LE;
}
bool isUTF32(TextEncoding e)
{
    return e == kTextEncodingUTF32 || e == kTextEncodingUTF32BE || e == kTextEncodingUTF32LE;
}

} // namespace

bool isKnown(TextEncoding encoding)
{
    return iconvName(encoding) || encoding == kTextEncodingUTF8 || isUTF16(encoding) || isUTF32(encoding);
}

bool isValidUTF8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
        if (nextCodePoint(text, i) < 0)
            return false;
    return true;
}

std::u16string toUTF16(const std::string& utf8)
{
    std::u16string out;
    // Enough for any input: a code point never takes more UTF-16 units than it took UTF-8 bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        long cp = nextCodePoint(utf8, i);
        if (cp < 0)
            cp = 0xFFFD;
        if (cp >= 0x10000) {
            // For U+1F600 this leaves 0xF600; the top ten bits give 0xD83D and the low ten 0xDE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string fromUTF16(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        long cp = units[i];
        // A high surrogate counts only with a low one right after it, and the pair uses up two
        // units. The next branch catches either half on its own.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        appendUTF8(out, cp);
    }
    return out;
}

std::optional<std::string> decode(const void* bytes, std::size_t length, TextEncoding encoding, bool external)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!p && length)
        return std::nullopt;
    std::string input(reinterpret_cast<const char*>(p), length);
    if (encoding == kTextEncodingUTF8) {
        if (external && input.compare(0, 3, "\xEF\xBB\xBF") == 0)
            input.erase(0, 3);
        return isValidUTF8(input) ? std::optional(input) : std::nullopt;
    }
    if (isUTF16(encoding) || isUTF32(encoding)) {
        std::size_t unit = isUTF16(encoding) ? 2 : 4;
        if (length % unit)
            return std::nullopt;
        bool big = encoding == kTextEncodingUTF16BE || encoding == kTextEncodingUTF32BE;
        std::size_t start = 0;
        if (encoding == kTextEncodingUTF16 || encoding == kTextEncodingUTF32) {
            big = false; // the platform's own order without a mark
            // A mark sets the byte order and start skips it: FE FF 00 41 is read big-endian from
            // byte 2 and gives "A". Without external, a mark stays in the text as an ordinary
            // character.
            if (external && length >= unit) {
                if (unit == 2 && p[0] == 0xFE && p[1] == 0xFF)
                    big = true, start = 2;
                else if (unit == 2 && p[0] == 0xFF && p[1] == 0xFE)
                    start = 2;
                else if (unit == 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
                    big = true, start = 4;
                else if (unit == 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0)
                    start = 4;
            }
        }
        std::u16string units;
        std::string out;
        for (std::size_t i = start; i < length; i += unit) {
            std::uint32_t v = 0;
            // k runs from the most significant byte down, and the index picks where that byte
            // lies. Little-endian 41 00 takes p[i + 1] as the high byte and gives 0x41.
            for (std::size_t k = 0; k < unit; ++k)
                v |= std::uint32_t(p[i + (big ? k : unit - 1 - k)]) << (8 * (unit - 1 - k));
            if (unit == 2) {
                units += char16_t(v);
            } else {
                // A bad UTF-32 value fails the whole conversion, whereas a lone UTF-16 surrogate
                // becomes U+FFFD in fromUTF16.
                if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000))
                    return std::nullopt;
                appendUTF8(out, long(v));
            }
        }
        return unit == 2 ? fromUTF16(units) : out;
    }
    const char* name = iconvName(encoding);
    if (!name)
        return std::nullopt;
    return throughIconv("UTF-8", name, input, 0);
}

std::optional<std::string> encode(const std::string& utf8, TextEncoding encoding, std::uint8_t lossByte, bool external)
{
    if (encoding == kTextEncodingUTF8)
        return utf8;
    if (isUTF16(encoding) || isUTF32(encoding)) {
        bool big = encoding == kTextEncodingUTF16BE || encoding == kTextEncodingUTF32BE;
        // Encodings that name their byte order get no mark. The others are written little-endian,
        // so the UTF-16 mark comes out as FF FE.
        bool mark = external && (encoding == kTextEncodingUTF16 || encoding == kTextEncodingUTF32);
        std::size_t unit = isUTF16(encoding) ? 2 : 4;
        std::string out;
        auto put = [&](std::uint32_t v) {
            for (std::size_t k = 0; k < unit; ++k)
                out += char((v >> (8 * (big ? unit - 1 - k : k))) & 0xFF);
        };
        if (mark)
            put(unit == 2 ? 0xFEFF : 0x0000FEFF);
        if (unit == 2) {
            for (char16_t u : toUTF16(utf8))
                put(u);
        } else {
            for (std::size_t i = 0; i < utf8.size();) {
                long cp = nextCodePoint(utf8, i);
                put(std::uint32_t(cp < 0 ? 0xFFFD : cp));
            }
        }
        return out;
    }
    const char* name = iconvName(encoding);
    if (!name)
        return std::nullopt;
    return throughIconv(name, "UTF-8", utf8, lossByte);
}

} // namespace string_encoding
