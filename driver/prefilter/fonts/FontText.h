// Small text helpers shared by the font configuration and the map readers: UTF-8 and UCS-2 encoders,
// a line reader that keeps the line end, a path joiner, and byte sources for the PostScript tokenizer.
#pragma once

#include <cstdio>

class GString;

// Bytes written (1 to 4); 0 above 0x10FFFF or when the room is too small.
int mapUTF8(unsigned int u, char* buf, int bufSize);
// 2 bytes, most significant first; 0 above 0xFFFF or when the room is below 2.
int mapUCS2(unsigned int u, char* buf, int bufSize);

// At most size - 1 characters, stopping after "\n", "\r" or "\r\n" (kept); null at end of file.
char* getLine(char* buf, int size, FILE* f);

// "." leaves the path, ".." removes its last component, anything else is joined with "/".
GString* appendToPath(GString* path, const char* fileName);

// Byte sources for PSTokenizer: the data is a `const char**` (stops at the NUL byte) or a FILE*.
int getCharFromString(void* data);
int getCharFromFile(void* data);

// Reads a hexadecimal number of the first `length` characters; false when any is not a hex digit.
bool parseHex(const char* s, int length, unsigned int* value);
