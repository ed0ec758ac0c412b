// The bit reader of mesh shadings.
#include "graphics/GfxShadingBitBuf.h"

#include "pdf/PDFStream.h"

// Cuts bit fields out of a byte stream; nBits counts the unread low bits of bitBuf carried between
// calls. The stream must outlive the reader.
GfxShadingBitBuf::GfxShadingBitBuf(PDFStream* stream) : str(stream) { str->reset(); }

GfxShadingBitBuf::~GfxShadingBitBuf() { str->close(); }

int GfxShadingBitBuf::getBits(int n, unsigned int* val)
{
    unsigned int x;
    if (nBits >= n) {
        x = (unsigned(bitBuf) >> (nBits - n)) & ((1u << n) - 1);
        nBits -= n;
    } else {
        // With 3 bits left and n = 12, this takes those 3, then a whole byte, then the top bit of
        // the next, keeping 7.
        x = nBits > 0 ? unsigned(bitBuf) & ((1u << nBits) - 1) : 0;
        n -= nBits;
        nBits = 0;
        while (n > 0) {
            int c = str->getChar();
            if (c < 0) {
                nBits = 0;
                return 0;
            }
            if (n >= 8) {
                x = (x << 8) | unsigned(c);
                n -= 8;
            } else {
                x = (x << n) | (unsigned(c) >> (8 - n));
                bitBuf = c;
                nBits = 8 - n;
                n = 0;
            }
        }
    }
    *val = x;
    return 1;
}
