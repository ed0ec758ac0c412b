// The bit layout of a mesh shading's stream (BitsPerCoordinate, BitsPerComponent, BitsPerFlag or
// VerticesPerRow, Decode) and the decoding of its fields.
#pragma once

#include "graphics/GfxColor.h"
#include "pdf/gmem.h"

class Dict;
class GfxShadingBitBuf;

struct GfxMeshLayout {
    // Widths beyond these are refused like widths below 1.
    static constexpr int maxBitsPerCoordinate = 32;
    static constexpr int maxBitsPerComponent = 16;
    static constexpr int maxBitsPerFlag = 8;

    // Reads the entries in order for the shading type; raises -21 with the entry's message.
    void read(int type, Dict* dict);

    // The next flag, point or colour; false at the end of the data.
    bool readFlag(GfxShadingBitBuf* buf, unsigned int* flag) const;
    bool readPoint(GfxShadingBitBuf* buf, double* x, double* y) const;
    // Components beyond nComps are 0.
    bool readColor(GfxShadingBitBuf* buf, GfxColor* color) const;

    int bitsPerCoordinate = 0;
    int bitsPerComponent = 0;
    int bitsPerFlag = 0;
    int verticesPerRow = 0;
    double xMin = 0, xMul = 0, yMin = 0, yMul = 0;
    double cMin[gfxColorMaxComps] = {};
    double cMul[gfxColorMaxComps] = {};
    int nComps = 0;
};

// Appends to an array that starts at 16 entries and doubles when full.
template <typename T> void gfxMeshAppend(T*& array, int& n, int& size, const T& value)
{
    if (n == size) {
        size = size ? 2 * size : 16;
        array = static_cast<T*>(greallocn(array, size, int(sizeof(T))));
    }
    array[n++] = value;
}

// A copy of the first n entries, in an array of exactly n.
template <typename T> T* gfxMeshCopy(const T* array, int n)
{
    T* copy = static_cast<T*>(gmallocn(n, int(sizeof(T))));
    for (int i = 0; i < n; ++i)
        copy[i] = array[i];
    return copy;
}
