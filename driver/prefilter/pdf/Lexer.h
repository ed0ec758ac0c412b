// Cuts the bytes of a content stream into tokens, each returned as an Object.
//
// Token syntax is PDF's: numbers, literal and hex strings, names with # escapes, keywords ("true",
// "false" and "null" become values, every other keyword a command), and the delimiters [ ] << >> as
// commands. Names and keywords are at most 127 bytes; malformed tokens raise prefilter errors -15 to
// -19. Reading never goes past the stream's data.
#pragma once

#include "pdf/Object.h"

class PDFStream;

// Byte classes shared by the lexer and the PostScript tokenizer: 0 regular, 1 white space, 2 delimiter.
extern const char specialChars[256];

// Reads past white space and % comments (each running to the next CR or LF); gives the first other
// byte, or -1 at the end. `next` gives the next byte, 0..255 or -1.
template <typename NextByte> int skipSpaceAndComments(NextByte next)
{
    bool comment = false;
    for (;;) {
        int c = next();
        if (c < 0)
            return -1;
        if (comment) {
            if (c == '\r' || c == '\n')
                comment = false;
        } else if (c == '%') {
            comment = true;
        } else if (specialChars[c] != 1) {
            return c;
        }
    }
}

class Lexer {
public:
    static constexpr int tokenBufferSize = 128;

    // Resets the stream and reads from its start; the stream stays the caller's, and is closed (its
    // data let go) when the lexer goes.
    explicit Lexer(PDFStream* stream);
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // The next token, objEOF at the end of the stream.
    Object* getObj(Object* destination);
    int getChar();
    int lookChar();
    // Consumes bytes up to and including the next line end (LF, or CR with an optional LF).
    void skipToNextLine();
    PDFStream* getStream() const { return m_stream; }

private:
    Object* getNumber(int first, Object* destination);
    Object* getLiteralString(Object* destination);
    Object* getHexString(Object* destination);
    Object* getNameToken(Object* destination);
    Object* getKeyword(int first, Object* destination);

    char m_tokenBuffer[tokenBufferSize];
    PDFStream* m_stream;
};
