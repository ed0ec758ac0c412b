// Reading ".strings" tables.
#include <platform/core/StringsTable.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>

#include "Utf8.h"

#include <cctype>

#include "HexDigit.h"

namespace platform {

namespace {

// Turns the bytes of a strings table into a dictionary of strings. StringsTable::read() settles
// the form first: a binary property list goes straight to PropertyList, while anything else is
// brought to UTF-8, checked, and then read as an XML property list or by TextParser. TextParser
// moves one position, m_at, over the text, and each successful step leaves it just behind what was
// consumed. Failures found here come back as an Error in the table's own domain, with an offset
// where one is known.
Error stringsError(StringsTable::ErrorCode code, std::string message, std::optional<std::uint64_t> offset = {})
{
    return Error(std::string(StringsTable::errorDomain), code, std::move(message), offset);
}

// Writes one code point as one to four bytes, with six bits in each byte after the first. 0xE9
// gives C3 A9: 0xE9 >> 6 is 3 and the low six bits are 0x29. Surrogates are not refused here, so
// callers must pair or reject them first.
void appendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The characters a token may hold without quotes. The cast is needed because isalnum is undefined
// for negative values, which bytes from 0x80 up become where char is signed.
bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_$+/:.-").find(c) != std::string_view::npos;
}

// The text form, over UTF-8 text.
class TextParser {
public:
    // Only a view is kept, so the text must outlive the parser; the parsed strings are copies.
    explicit TextParser(std::string_view text)
        : m_text(text)
    {
    }

    // Accepts entries of the form `key = value;` or `key;`, bare or inside one pair of braces.
    // Each entry needs its semicolon, the last one too. A text with nothing but space and comments
    // gives an empty dictionary.
    Expected<Value> parse()
    {
        Value table = Value::dictionary();
        if (auto skipped = skipSpace(); !skipped)
            return skipped.error();
        bool braced = peek() == '{';
        if (braced)
            ++m_at;
        while (true) {
            if (auto skipped = skipSpace(); !skipped)
                return skipped.error();
            // Without an opening brace the end of the text is the regular end of the table; with
            // one it is an error.
            if (atEnd()) {
                if (braced)
                    return fault("missing \"}\"");
                break;
            }
            if (braced && peek() == '}') {
                ++m_at;
                // Only space and comments may follow the closing brace.
                if (auto skipped = skipSpace(); !skipped)
                    return skipped.error();
                if (!atEnd())
                    return fault("text after \"}\"");
                break;
            }
            auto key = readToken();
            if (!key)
                return key.error();
            if (auto skipped = skipSpace(); !skipped)
                return skipped.error();
            // A key without "=" is its own value: `Yes;` maps "Yes" to "Yes".
            std::string value = *key;
            if (peek() == '=') {
                ++m_at;
                if (auto skipped = skipSpace(); !skipped)
                    return skipped.error();
                auto read = readToken();
                if (!read)
                    return read.error();
                value = std::move(*read);
                if (auto skipped = skipSpace(); !skipped)
                    return skipped.error();
            }
            if (peek() != ';')
                return fault("expected \";\"");
            ++m_at;
            table.set(*key, Value(std::move(value)));
        }
        return table;
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    // '\0' stands for the end of the text. It cannot be confused with a character, since read()
    // refuses text that contains NUL.
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }
    // The offset is a position in the UTF-8 text given to the parser, which differs from the
    // position in the document when that was UTF-16 or began with a byte order mark.
    Error fault(const std::string& message) const { return stringsError(StringsTable::Malformed, message, m_at); }

    // Passes over space and comments in any mix; having nothing to skip counts as success. Only an
    // unclosed block comment fails.
    Expected<void> skipSpace()
    {
        while (!atEnd()) {
            char c = m_text[m_at];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_at;
            } else if (m_text.substr(m_at, 2) == "//") {
                size_t end = m_text.find('\n', m_at);
                // A line comment may end with the text instead of a newline.
                m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.substr(m_at, 2) == "/*") {
                size_t end = m_text.find("*/", m_at + 2);
                if (end == std::string_view::npos)
                    return fault("unterminated comment");
                m_at = end + 2;
            } else {
                break;
            }
        }
        return {};
    }

    Expected<std::string> readToken()
    {
        if (peek() == '"')
            return readQuoted();
        size_t start = m_at;
        while (!atEnd() && isWordCharacter(m_text[m_at]))
            ++m_at;
        // Catches a missing key or value, as in `= x;`, and a "}" that no brace opened.
        if (m_at == start)
            return fault("expected a string");
        return std::string(m_text.substr(start, m_at - start));
    }

    // Up to four hex digits after \U or \u.
    std::uint32_t readHexUnit()
    {
        // Stops at the first character that is no hex digit, so "\U41 " gives 0x41. A fifth digit
        // is left as text: "\U00e99" is 0xE9 followed by "9".
        std::uint32_t unit = 0;
        for (int digits = 0; digits < 4 && !atEnd() && detail::hexDigitValue(m_text[m_at]) >= 0; ++digits)
            unit = unit * 16 + static_cast<std::uint32_t>(detail::hexDigitValue(m_text[m_at++]));
        return unit;
    }

    Expected<std::string> readQuoted()
    {
        // Kept so that an unterminated string is reported at its opening quote, not at the end of
        // the text.
        size_t opening = m_at++;
        std::string out;
        while (true) {
            if (atEnd())
                return stringsError(StringsTable::Malformed, "unterminated string", opening);
            char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (c != '\\') {
                // Bytes are copied as they stand, so raw newlines and multi-byte UTF-8 pass
                // through. No byte of a multi-byte sequence can equal a quote or a backslash.
                out += c;
                continue;
            }
            if (atEnd())
                return stringsError(StringsTable::Malformed, "unterminated string", opening);
            char e = m_text[m_at++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'U':
            case 'u': {
                // m_at is already behind the letter, so two back is the backslash; surrogate
                // errors point there even when the second escape is at fault.
                size_t escapeAt = m_at - 2;
                std::uint32_t unit = readHexUnit();
                if (isHighSurrogate(unit)) {
                    if (m_text.substr(m_at, 2) != "\\U" && m_text.substr(m_at, 2) != "\\u")
                        return stringsError(StringsTable::Malformed, "unpaired surrogate", escapeAt);
                    m_at += 2;
                    std::uint32_t low = readHexUnit();
                    if (!isLowSurrogate(low))
                        return stringsError(StringsTable::Malformed, "unpaired surrogate", escapeAt);
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (isLowSurrogate(unit)) {
                    return stringsError(StringsTable::Malformed, "unpaired surrogate", escapeAt);
                }
                appendUtf8(out, unit);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // The first octal digit is consumed already, so at most two more follow.
                    // "\351" gives 3*64 + 5*8 + 1 = 233, which is written as the code point (C3
                    // A9), not as the single byte E9.
                    std::uint32_t value = static_cast<std::uint32_t>(e - '0');
                    for (int digits = 1; digits < 3 && !atEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '7'; ++digits)
                        value = value * 8 + static_cast<std::uint32_t>(m_text[m_at++] - '0');
                    appendUtf8(out, value);
                } else {
                    out += e; // \" \\ \' and any other character stand for themselves
                }
            }
        }
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// No text table can be mistaken for one, because "<" starts neither a token, a comment nor a
// brace.
bool looksLikePropertyList(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    text.remove_prefix(start);
    return text.starts_with("<?xml") || text.starts_with("<plist") || text.starts_with("<!DOCTYPE");
}

// Reads either property list form and holds it to the same shape TextParser produces: a flat
// dictionary of strings. A nested dictionary or a number as a value fails the whole table.
Expected<Value> fromPropertyList(std::string_view document)
{
    auto read = PropertyList::read(document);
    if (!read)
        return stringsError(StringsTable::Malformed, "bad property list: " + read.error().message(), read.error().offset());
    if (!read->isDictionary())
        return stringsError(StringsTable::Malformed, "property list is not a dictionary");
    for (const auto& [key, value] : read->asDictionary()) {
        if (!value.isString())
            return stringsError(StringsTable::Malformed, "value of \"" + key + "\" is not a string");
    }
    return read;
}

} // namespace

// Refuses an odd number of bytes and any surrogate without its partner, giving nullopt instead of
// a replacement character. Empty input gives an empty string.
std::optional<std::string> StringsTable::utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    auto unitAt = [&](size_t i) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? std::uint32_t(first << 8 | second) : std::uint32_t(second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        if (isHighSurrogate(unit)) {
            // The second half needs bytes i + 2 and i + 3. With 4 bytes, a high half at i = 0 has
            // them, one at i = 2 does not.
            if (i + 3 >= bytes.size() || !isLowSurrogate(unitAt(i + 2)))
                return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            // Steps over the second half; the loop's own step covers the first.
            i += 2;
        } else if (isLowSurrogate(unit)) {
            return std::nullopt;
        }
        appendUtf8(out, unit);
    }
    return out;
}

Expected<Value> StringsTable::read(std::string_view document)
{
    if (document.size() > maxDocumentSize)
        return stringsError(TooLarge, "strings table larger than " + std::to_string(maxDocumentSize) + " bytes");
    // Tested before any decoding, since the binary form is not text and would fail the checks
    // below.
    if (document.starts_with("bplist"))
        return fromPropertyList(document);

    // Owns the UTF-8 made from UTF-16. `text` may point into it, so it has to live until parsing
    // is done.
    std::string converted;
    std::string_view text = document;
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(document[i]); };
    if (document.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    } else if (document.size() >= 2 && ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == 0xFE && byteAt(1) == 0xFF))) {
        auto utf8 = utf16ToUtf8(document.substr(2), byteAt(0) == 0xFE);
        if (!utf8)
            return stringsError(InvalidEncoding, "broken UTF-16");
        converted = std::move(*utf8);
        text = converted;
    } else if (document.size() >= 2 && ((byteAt(0) != 0 && byteAt(1) == 0) || (byteAt(0) == 0 && byteAt(1) != 0))) {
        // UTF-16 without a mark: the first character is ASCII, so one of its two bytes is zero.
        auto utf8 = utf16ToUtf8(document, byteAt(0) == 0);
        if (!utf8)
            return stringsError(InvalidEncoding, "broken UTF-16");
        converted = std::move(*utf8);
        text = converted;
    }
    // Runs on the final text, so the parsers below may rely on valid UTF-8.
    if (auto bad = detail::firstInvalidUtf8(text))
        return stringsError(InvalidEncoding, "not UTF-8", *bad);
    if (text.find('\0') != std::string_view::npos)
        return stringsError(InvalidEncoding, "NUL character in text", text.find('\0'));
    if (looksLikePropertyList(text))
        return fromPropertyList(text);
    return TextParser(text).parse();
}

Expected<Value> StringsTable::readFile(const std::filesystem::path& path)
{
    auto contents = File::read(path, maxDocumentSize);
    if (!contents)
        return contents.error();
    return read(*contents);
}

} // namespace platform
