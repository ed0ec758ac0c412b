// Content-stream tokens.
#include "pdf/Lexer.h"

#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/gmem.h"

#include <climits>
#include <cstring>
#include <memory>

// clang-format off
const char specialChars[256] = {
    1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, // 0x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 1x
    1, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 2, // 2x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, // 3x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 4x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, // 5x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 6x
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, // 7x
};
// clang-format on

namespace {

// Gives -1 for everything that is not a hex digit, end of data included, so callers may pass
// lookChar's result unchecked.
int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

} // namespace

Lexer::Lexer(PDFStream* stream) : m_stream(stream) { m_stream->reset(); }

Lexer::~Lexer() { m_stream->close(); }

int Lexer::getChar() { return m_stream->getChar(); }

int Lexer::lookChar() { return m_stream->lookChar(); }

// Takes CR LF as one line end by looking at the byte after a CR before consuming it.
void Lexer::skipToNextLine()
{
    for (;;) {
        int c = getChar();
        if (c == EOF || c == '\n')
            return;
        if (c == '\r') {
            if (lookChar() == '\n')
                getChar();
            return;
        }
    }
}

// Consumes the first byte of the token and chooses the reader by it. Number and keyword readers
// are given that byte, while the others start just after the opening delimiter. Names, numbers and
// keywords stop by looking ahead, so the byte that ends them stays in the stream for the next
// call.
Object* Lexer::getObj(Object* destination)
{
    int c = skipSpaceAndComments([this] { return getChar(); });
    if (c == EOF)
        return destination->initEOF();

    switch (c) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
    case '-': case '.':
        return getNumber(c, destination);
    case '(':
        return getLiteralString(destination);
    case '/':
        return getNameToken(destination);
    case '[':
    case ']':
        m_tokenBuffer[0] = char(c);
        m_tokenBuffer[1] = '\0';
        return destination->initCmd(copyString(m_tokenBuffer));
    case '<':
        // One byte of lookahead tells a dictionary opener from a hex string, whose first digit
        // must stay unread.
        if (lookChar() == '<') {
            getChar();
            return destination->initCmd(copyString("<<"));
        }
        return getHexString(destination);
    case '>':
        if (lookChar() == '>') {
            getChar();
            return destination->initCmd(copyString(">>"));
        }
        ThrowPrefilterError(-18, "Lexer:Illegal character '>'.");
    case ')':
    case '{':
    case '}':
        ThrowPrefilterError(-18, "Lexer:Illegal character '%c'.", c);
    default:
        return getKeyword(c, destination);
    }
}

// Builds the magnitude first and applies the sign at the end. For "-12.5" the integer loop gives
// 12, the fraction loop adds 5 * 0.1, and the result is the real -12.5. A point makes the result a
// real even without digits after it, so "4." is 4.0.
Object* Lexer::getNumber(int first, Object* destination)
{
    bool negative = first == '-';
    bool isReal = first == '.';
    // Integers past the int range go on as reals rather than wrap.
    int integer = isDigit(first) ? first - '0' : 0;
    double value = integer;
    bool large = false;
    if (!isReal) {
        for (int c = lookChar(); isDigit(c); c = lookChar()) {
            getChar();
            int digit = c - '0';
            // Tests for overflow before multiplying. For 2147483648 the last step has integer
            // 214748364 and digit 8; (INT_MAX - 8) / 10 is 214748363, so the number goes on as a
            // real. Once large is set it stays set, because integer is then out of date.
            if (!large && integer <= (INT_MAX - digit) / 10) {
                integer = integer * 10 + digit;
                value = integer;
            } else {
                large = true;
                value = value * 10 + digit;
            }
        }
        if (lookChar() == '.') {
            getChar();
            isReal = true;
        }
    }
    if (isReal) {
        double scale = 0.1;
        for (int c = lookChar(); isDigit(c); c = lookChar()) {
            getChar();
            value += (c - '0') * scale;
            scale *= 0.1;
        }
        return destination->initReal(negative ? -value : value);
    }
    // The sign is not known to the overflow test, so -2147483648 also comes back as a real.
    if (large)
        return destination->initReal(negative ? -value : value);
    return destination->initInt(negative ? -integer : integer);
}

// Collects bytes in m_tokenBuffer and moves them to the string in blocks, so strings have no
// length limit, unlike names and keywords. The string is held by a unique_ptr until the closing
// parenthesis, so an exception on the way releases it.
Object* Lexer::getLiteralString(Object* destination)
{
    auto string = std::make_unique<GString>();
    int held = 0;
    auto put = [&](int byte) {
        // Flushes before storing, so a full buffer is emptied only when another byte arrives. The
        // remainder is appended at the closing parenthesis.
        if (held == tokenBufferSize) {
            string->append(m_tokenBuffer, held);
            held = 0;
        }
        m_tokenBuffer[held++] = char(byte);
    };
    // Counts unescaped parentheses inside the string, which are kept as text: "(a(b)c)" yields
    // a(b)c. Escaped ones come through the second switch and do not change the depth.
    int depth = 0;
    for (;;) {
        int c = getChar();
        switch (c) {
        case EOF:
            ThrowPrefilterError(-15, "Lexer:Unterminated string.");
        case '(':
            ++depth;
            put(c);
            continue;
        case ')':
            if (depth == 0) {
                string->append(m_tokenBuffer, held);
                return destination->initString(string.release());
            }
            --depth;
            put(c);
            continue;
        case '\\':
            break;
        default:
            put(c);
            continue;
        }
        c = getChar();
        switch (c) {
        case EOF:
            ThrowPrefilterError(-15, "Lexer:Unterminated string.");
        case 'n':
            put('\n');
            break;
        case 'r':
            put('\r');
            break;
        case 't':
            put('\t');
            break;
        case 'b':
            put('\b');
            break;
        case 'f':
            put('\f');
            break;
        case '0': case '1': case '2': case '3':
        case '4': case '5': case '6': case '7': {
            int value = c - '0';
            // Takes at most two more octal digits, and stops early at any other byte: \101 gives
            // 65, the letter A, and \53 gives 43.
            for (int i = 0; i < 2 && lookChar() >= '0' && lookChar() <= '7'; ++i)
                value = (value << 3) + (getChar() - '0');
            // Three digits can reach 511, so only the low eight bits are kept: \400 gives 0.
            put(value & 0xFF);
            break;
        }
        // A backslash before a line end joins the lines, so nothing is stored; CR LF counts as one
        // line end.
        case '\r':
            if (lookChar() == '\n')
                getChar();
            break;
        case '\n':
            break;
        // A backslash before any other byte is dropped and the byte kept, which covers \(, \) and
        // \\.
        default:
            put(c);
            break;
        }
    }
}

Object* Lexer::getHexString(Object* destination)
{
    auto string = std::make_unique<GString>();
    // Holds the first digit of a pair, or -1 when the next digit starts a new pair.
    int high = -1;
    for (;;) {
        int c = getChar();
        if (c == '>')
            break;
        // This test must come before the table lookup, which EOF would index with a negative
        // number.
        if (c == EOF)
            ThrowPrefilterError(-15, "Lexer:Unterminated hex string.");
        // White space may stand anywhere, even between the two digits of a pair, since high is
        // left as it is.
        if (specialChars[c] == 1)
            continue;
        int digit = hexValue(c);
        if (digit < 0)
            ThrowPrefilterError(-18, "Lexer:Illegal character <%02x> in hex string.", c);
        if (high < 0) {
            high = digit;
        } else {
            string->append(char((high << 4) | digit));
            high = -1;
        }
    }
    // An odd last digit is taken as if followed by 0: <901FA> gives the bytes 90, 1F and A0.
    if (high >= 0)
        string->append(char(high << 4));
    return destination->initString(string.release());
}

// The slash is already consumed and is not part of the name. A slash followed directly by white
// space or a delimiter gives an empty name.
Object* Lexer::getNameToken(Object* destination)
{
    int length = 0;
    for (int c = lookChar(); c != EOF && specialChars[c] == 0; c = lookChar()) {
        getChar();
        if (c == '#') {
            int high = hexValue(lookChar());
            // A # without a hex digit after it stays in the name as itself. After one hex digit a
            // second is required. The decoded byte is stored without a class check, so #20 puts a
            // space into the name.
            if (high >= 0) {
                getChar();
                int low = hexValue(lookChar());
                if (low < 0)
                    ThrowPrefilterError(-16, "Lexer:Illegal digit in hex char in name.");
                getChar();
                c = (high << 4) | low;
            }
        }
        // Counts decoded bytes, so an escape such as #41 counts once. Raising at 128 leaves the
        // last place for the NUL.
        if (++length == tokenBufferSize)
            ThrowPrefilterError(-17, "Lexer:Name token too long.");
        m_tokenBuffer[length - 1] = char(c);
    }
    m_tokenBuffer[length] = '\0';
    return destination->initName(copyString(m_tokenBuffer));
}

// The first byte is already consumed, so the count starts at 1. Bytes from 128 up are class 0,
// because the table lists only its first half and the rest is zero; they therefore continue a
// keyword.
Object* Lexer::getKeyword(int first, Object* destination)
{
    int length = 1;
    m_tokenBuffer[0] = char(first);
    for (int c = lookChar(); c != EOF && specialChars[c] == 0; c = lookChar()) {
        getChar();
        if (++length == tokenBufferSize)
            ThrowPrefilterError(-19, "Lexer:Command token too long.");
        m_tokenBuffer[length - 1] = char(c);
    }
    m_tokenBuffer[length] = '\0';
    // The comparison is exact and covers the whole token, so "True" and "nullx" are commands.
    if (std::strcmp(m_tokenBuffer, "true") == 0)
        return destination->initBool(1);
    if (std::strcmp(m_tokenBuffer, "false") == 0)
        return destination->initBool(0);
    if (std::strcmp(m_tokenBuffer, "null") == 0)
        return destination->initNull();
    return destination->initCmd(copyString(m_tokenBuffer));
}
