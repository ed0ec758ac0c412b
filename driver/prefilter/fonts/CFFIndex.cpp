// Compact font INDEX access.
#include "fonts/CFFIndex.h"

// Finds entries in a CFF INDEX inside a byte buffer: a two-byte count, an offset size, count + 1
// offsets, then the data. Everything is read through the bounds-checked, big-endian readUnsigned;
// entry and end return buffer positions, or -1 on failure, and copy nothing.
bool CFFIndex::readUnsigned(const unsigned char* data, int len, int pos, int n, unsigned int* value)
{
    if (pos < 0 || n < 0 || pos > len - n)
        return false;
    unsigned int v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | data[pos + i];
    *value = v;
    return true;
}

int CFFIndex::count(const unsigned char* data, int len, int pos)
{
    unsigned int n;
    return readUnsigned(data, len, pos, 2, &n) ? int(n) : -1;
}

namespace {

// The offset size and the position of the byte before the data; false when they cannot be read.
bool layout(const unsigned char* data, int len, int pos, int n, int* offSize, long* dataBase)
{
    // With pos 10, two entries and one-byte offsets, the offsets lie at 13 to 15 and dataBase is
    // 10 + 3 + 3 - 1 = 15, so offset 1 means byte 16.
    unsigned int size;
    if (!CFFIndex::readUnsigned(data, len, pos + 2, 1, &size) || size < 1 || size > 4)
        return false;
    *offSize = int(size);
    *dataBase = long(pos) + 3 + long(n + 1) * size - 1;
    return true;
}

} // namespace

int CFFIndex::entry(const unsigned char* data, int len, int pos, int i, int* entryLen)
{
    int n = count(data, len, pos);
    int offSize;
    long base;
    if (n < 0 || i < 0 || i >= n || !layout(data, len, pos, n, &offSize, &base))
        return -1;
    unsigned int off1, off2;
    long offPos = long(pos) + 3 + long(i) * offSize;
    if (offPos + 2 * offSize > len || !readUnsigned(data, len, int(offPos), offSize, &off1)
        || !readUnsigned(data, len, int(offPos + offSize), offSize, &off2))
        return -1;
    // An entry runs from its own offset to the next one; equal offsets give a valid entry of
    // length 0.
    long start = base + off1, stop = base + off2;
    if (off1 < 1 || off2 < off1 || stop > len)
        return -1;
    *entryLen = int(stop - start);
    return int(start);
}

int CFFIndex::end(const unsigned char* data, int len, int pos)
{
    int n = count(data, len, pos);
    if (n < 0)
        return -1;
    // An empty INDEX is just its count, with no offset size to read.
    if (n == 0)
        return pos + 2;
    int offSize;
    long base;
    if (!layout(data, len, pos, n, &offSize, &base))
        return -1;
    long lastPos = long(pos) + 3 + long(n) * offSize;
    unsigned int last;
    if (lastPos > len - offSize || !readUnsigned(data, len, int(lastPos), offSize, &last))
        return base + 1 <= len ? int(base + 1) : -1;
    long stop = base + last;
    return stop <= len ? int(stop) : -1;
}
