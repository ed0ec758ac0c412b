// Text helpers of the font configuration and the map readers.
#include "fonts/FontText.h"

#include "pdf/GString.h"

// Encodes characters, reads lines, joins paths, feeds bytes to a tokenizer and parses hexadecimal
// numbers. The functions share no state; the encoders check the room before writing, so a result
// of 0 leaves the buffer untouched.
int mapUTF8(unsigned int u, char* buf, int bufSize)
{
    if (u <= 0x7f) {
        if (bufSize < 1)
            return 0;
        buf[0] = char(u);
        return 1;
    }
    if (u <= 0x7ff) {
        if (bufSize < 2)
            return 0;
        // U+00E9 gives 0xC3 0xA9: the upper bits, 3, go into the lead byte and the low six, 0x29,
        // into the next.
        buf[0] = char(0xc0 + (u >> 6));
        buf[1] = char(0x80 + (u & 0x3f));
        return 2;
    }
    if (u <= 0xffff) {
        if (bufSize < 3)
            return 0;
        buf[0] = char(0xe0 + (u >> 12));
        buf[1] = char(0x80 + ((u >> 6) & 0x3f));
        buf[2] = char(0x80 + (u & 0x3f));
        return 3;
    }
    if (u <= 0x10ffff) {
        if (bufSize < 4)
            return 0;
        buf[0] = char(0xf0 + (u >> 18));
        buf[1] = char(0x80 + ((u >> 12) & 0x3f));
        buf[2] = char(0x80 + ((u >> 6) & 0x3f));
        buf[3] = char(0x80 + (u & 0x3f));
        return 4;
    }
    return 0;
}

int mapUCS2(unsigned int u, char* buf, int bufSize)
{
    if (u > 0xffff || bufSize < 2)
        return 0;
    buf[0] = char((u >> 8) & 0xff);
    buf[1] = char(u & 0xff);
    return 2;
}

char* getLine(char* buf, int size, FILE* f)
{
    if (size < 1)
        return nullptr;
    int i = 0;
    // One place is kept for the closing NUL.
    while (i < size - 1) {
        int c = fgetc(f);
        if (c == EOF)
            break;
        buf[i++] = char(c);
        if (c == '\n')
            break;
        // The byte after "\r" must be read to see whether it is "\n"; if it does not belong to
        // this line or does not fit, it is pushed back for the next call.
        if (c == '\r') {
            c = fgetc(f);
            if (c == '\n' && i < size - 1)
                buf[i++] = char(c);
            else if (c != EOF)
                ungetc(c, f);
            break;
        }
    }
    buf[i] = '\0';
    return i == 0 ? nullptr : buf;
}

GString* appendToPath(GString* path, const char* fileName)
{
    if (fileName[0] == '.' && fileName[1] == '\0')
        return path;
    if (fileName[0] == '.' && fileName[1] == '.' && fileName[2] == '\0') {
        // Starting two from the end skips a trailing slash, so both "/a/b" and "/a/b/" become
        // "/a".
        int i = path->getLength() - 2;
        while (i >= 0 && path->getChar(i) != '/')
            --i;
        if (i > 0) {
            path->del(i, path->getLength() - i);
        } else if (i == 0 || (path->getLength() > 0 && path->getChar(0) == '/')) {
            // An absolute path never loses its root: ".." on "/a" or "/" gives "/".
            path->clear();
            path->append('/');
        } else {
            path->clear();
            path->append("..");
        }
        return path;
    }
    if (path->getLength() > 0 && path->getChar(path->getLength() - 1) != '/')
        path->append('/');
    path->append(fileName);
    return path;
}

int getCharFromString(void* data)
{
    const char** p = static_cast<const char**>(data);
    // Read as unsigned, so that byte 0xFF comes back as 255 and not as EOF.
    unsigned char c = static_cast<unsigned char>(**p);
    if (c == 0)
        return EOF;
    ++*p;
    return c;
}

int getCharFromFile(void* data)
{
    return fgetc(static_cast<FILE*>(data));
}

bool parseHex(const char* s, int length, unsigned int* value)
{
    unsigned int v = 0;
    if (length <= 0)
        return false;
    for (int i = 0; i < length; ++i) {
        char c = s[i];
        unsigned int d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return false;
        // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 31. Beyond eight
        // significant digits the top bits are lost. The caller's value is written only when all
        // digits are good.
        v = (v << 4) | d;
    }
    *value = v;
    return true;
}
