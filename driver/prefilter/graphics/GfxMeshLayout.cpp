// The bit layout of mesh shadings.
#include "graphics/GfxMeshLayout.h"

#include "graphics/GfxShadingBitBuf.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cmath>

namespace {

int readWidth(Dict* dict, const char* key, int max)
{
    ScopedObject entry;
    if (!dict->lookup(key, entry.get())->isInt() || entry->getInt() < 1 || entry->getInt() > max)
        ThrowPrefilterError(-21, "GfxState:Missing or invalid %s in shading dictionary.", key);
    return entry->getInt();
}

} // namespace

void GfxMeshLayout::read(int type, Dict* dict)
{
    bitsPerCoordinate = readWidth(dict, "BitsPerCoordinate", maxBitsPerCoordinate);
    bitsPerComponent = readWidth(dict, "BitsPerComponent", maxBitsPerComponent);
    if (type == 5) {
        ScopedObject entry;
        if (!dict->lookup("VerticesPerRow", entry.get())->isInt())
            ThrowPrefilterError(-21, "GfxState:Missing or invalid VerticesPerRow in shading dictionary.");
        verticesPerRow = entry->getInt();
    } else {
        bitsPerFlag = readWidth(dict, "BitsPerFlag", maxBitsPerFlag);
    }

    ScopedObject decode;
    if (!dict->lookup("Decode", decode.get())->isArray() || decode->arrayGetLength() < 6)
        ThrowPrefilterError(-21, "GfxState:Missing or invalid Decode array in shading dictionary.");
    double values[4 + 2 * gfxColorMaxComps];
    int length = decode->arrayGetLength();
    if (length > 4 + 2 * gfxColorMaxComps)
        length = 4 + 2 * gfxColorMaxComps;
    for (int i = 0; i < length; ++i) {
        ScopedObject element;
        decode->arrayGet(i, element.get());
        values[i] = element->isNum() ? element->getNum() : 0;
    }
    double coordinateSteps = std::ldexp(1.0, bitsPerCoordinate) - 1;
    xMin = values[0];
    xMul = (values[1] - values[0]) / coordinateSteps;
    yMin = values[2];
    yMul = (values[3] - values[2]) / coordinateSteps;
    int componentSteps = (1 << bitsPerComponent) - 1;
    nComps = 0;
    for (int i = 4; i + 1 < length && nComps < gfxColorMaxComps; i += 2, ++nComps) {
        cMin[nComps] = values[i];
        cMul[nComps] = (values[i + 1] - values[i]) / componentSteps;
    }
}

bool GfxMeshLayout::readFlag(GfxShadingBitBuf* buf, unsigned int* flag) const
{
    return buf->getBits(bitsPerFlag, flag) != 0;
}

bool GfxMeshLayout::readPoint(GfxShadingBitBuf* buf, double* x, double* y) const
{
    unsigned int rawX, rawY;
    if (!buf->getBits(bitsPerCoordinate, &rawX) || !buf->getBits(bitsPerCoordinate, &rawY))
        return false;
    *x = xMin + rawX * xMul;
    *y = yMin + rawY * yMul;
    return true;
}

bool GfxMeshLayout::readColor(GfxShadingBitBuf* buf, GfxColor* color) const
{
    clearColor(color);
    for (int i = 0; i < nComps; ++i) {
        unsigned int raw;
        if (!buf->getBits(bitsPerComponent, &raw))
            return false;
        color->c[i] = dblToCol(cMin[i] + raw * cMul[i]);
    }
    return true;
}
