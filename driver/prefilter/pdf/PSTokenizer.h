// A simple tokenizer of PostScript syntax over a character callback, for the CMap and ToUnicode data of
// the font code. It reports no errors: overlong tokens are cut, and the end of input ends a token.
#pragma once

class PSTokenizer {
public:
    // The callback gives the next byte, or -1 at the end of input.
    PSTokenizer(int (*getCharFunc)(void*), void* data);
    ~PSTokenizer() = default;

    // 1 with the next token, NUL-terminated, in the buffer (at most size - 1 bytes kept; the rest of a
    // longer token is read and dropped) and its stored length; 0 with an empty buffer at the end.
    int getToken(char* buffer, int size, int* length);

private:
    int lookChar();
    int getChar();

    int (*m_getCharFunc)(void*);
    void* m_data;
    int m_charBuffer = -1;
};
