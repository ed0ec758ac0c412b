// PostScript-syntax tokens for the font code.
#include "pdf/PSTokenizer.h"

#include "pdf/Lexer.h"

// Splits the callback's bytes into tokens with one byte of look-ahead. lookChar fills m_charBuffer
// when it is negative and getChar empties it again, so a delimiter that getToken has only looked
// at begins the next token.
PSTokenizer::PSTokenizer(int (*getCharFunc)(void*), void* data) : m_getCharFunc(getCharFunc), m_data(data) {}

int PSTokenizer::lookChar()
{
    if (m_charBuffer < 0)
        m_charBuffer = m_getCharFunc(m_data);
    return m_charBuffer;
}

int PSTokenizer::getChar()
{
    int c = lookChar();
    m_charBuffer = -1;
    return c;
}

int PSTokenizer::getToken(char* buffer, int size, int* length)
{
    int c = skipSpaceAndComments([this] {
        int byte = getChar();
        return byte < 0 ? -1 : byte & 0xFF;
    });
    if (c < 0) {
        if (size > 0)
            buffer[0] = '\0';
        *length = 0;
        return 0;
    }

    int stored = 0;
    auto put = [&](int byte) {
        // One place stays reserved for the NUL: with size 4, a six-byte token is stored as its
        // first three bytes with length 3.
        if (stored < size - 1)
            buffer[stored++] = char(byte);
    };
    put(c);
    if (c == '(') {
        int previous = c;
        while ((c = getChar()) >= 0) {
            put(c);
            if (c == ')' && previous != '\\')
                break;
            previous = c;
        }
    } else if (c == '<') {
        while ((c = getChar()) >= 0) {
            put(c);
            if (c == '>')
                break;
        }
    } else if (c != '[' && c != ']') {
        while ((c = lookChar()) >= 0 && specialChars[c & 0xFF] == 0)
            put(getChar());
    }
    if (size > 0)
        buffer[stored] = '\0';
    *length = stored;
    return 1;
}
