// Bounds-checked access to the INDEX structures and DICT operands of a compact font program. Every
// position is checked against the program's length; anything that does not fit gives -1.
#pragma once

class CFFIndex {
public:
    // The count of the INDEX at pos, or -1 when it cannot be read.
    static int count(const unsigned char* data, int len, int pos);
    // The start of entry i of the INDEX at pos and its length; -1 when truncated, when the offset size
    // is not 1 to 4, when there is no such entry or when its data lies outside the program.
    static int entry(const unsigned char* data, int len, int pos, int i, int* entryLen);
    // The first position after the INDEX at pos, or -1.
    static int end(const unsigned char* data, int len, int pos);
    // A big-endian unsigned number of n bytes at pos; false when it does not fit.
    static bool readUnsigned(const unsigned char* data, int len, int pos, int n, unsigned int* value);
};
