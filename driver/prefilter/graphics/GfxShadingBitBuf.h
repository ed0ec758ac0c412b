// Reads the packed bit fields of a mesh shading's stream, most significant bit first.
//
// Making the reader resets the stream; discarding it closes the stream, on every path out.
#pragma once

class PDFStream;

class GfxShadingBitBuf {
public:
    explicit GfxShadingBitBuf(PDFStream* stream);
    ~GfxShadingBitBuf();
    GfxShadingBitBuf(const GfxShadingBitBuf&) = delete;
    GfxShadingBitBuf& operator=(const GfxShadingBitBuf&) = delete;

    // 1 with the next n bits (n from 1 to 32), or 0 at the end of the data (the partial value is lost).
    int getBits(int n, unsigned int* val);
    // Drops the rest of the current byte.
    void flushBits()
    {
        bitBuf = 0;
        nBits = 0;
    }

private:
    PDFStream* str;
    int bitBuf = 0;
    int nBits = 0;
};
