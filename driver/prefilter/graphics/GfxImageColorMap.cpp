// Image colour maps.
#include "graphics/GfxImageColorMap.h"

#include "graphics/GfxIndexedColorSpace.h"
#include "graphics/GfxTintColorSpaces.h"
#include "pdf/Function.h"
#include "pdf/ScopedObject.h"
#include "pdf/gmem.h"

// Builds one table per colour component that maps a raw sample straight to a colour value, then
// answers pixel lookups from those tables. The constructor settles the decode ranges first and
// then fills the tables in one of three ways, by the mode of the space. For Indexed and
// Separation, colorSpace2 points to the inner space and one sample selects all components;
// otherwise each component has its own sample. The map owns the colour space even when
// construction ends with ok at 0.
GfxImageColorMap::GfxImageColorMap(int bitsA, Object* decode, GfxColorSpace* colorSpaceA)
    : colorSpace(colorSpaceA), bits(bitsA)
{
    ok = 1;
    if (bits < 1) {
        ok = 0;
        return;
    }
    // 4 bits give 15, so tables of 16 entries; 16 bits give 255, the same as 8.
    maxPixel = bits <= 8 ? (1 << bits) - 1 : 255;

    if (decode->isNull()) {
        nComps = colorSpace->getNComps();
        if (nComps > gfxColorMaxComps) {
            ok = 0;
            return;
        }
        // maxPixel has to be set by now: an Indexed space returns it as its range, which makes
        // sample v decode to index v.
        colorSpace->getDefaultRanges(decodeLow, decodeRange, maxPixel);
    } else if (decode->isArray()) {
        nComps = decode->arrayGetLength() / 2;
        if (nComps != colorSpace->getNComps() || nComps > gfxColorMaxComps) {
            ok = 0;
            return;
        }
        for (int i = 0; i < nComps; ++i) {
            ScopedObject low, high;
            if (!decode->arrayGet(2 * i, low.get())->isNum() || !decode->arrayGet(2 * i + 1, high.get())->isNum()) {
                ok = 0;
                return;
            }
            decodeLow[i] = low->getNum();
            // Stored as a width, which may be negative: Decode [1 0] gives low 1 and range -1, so
            // a 1-bit sample 0 becomes 1 and sample 1 becomes 0.
            decodeRange[i] = high->getNum() - low->getNum();
        }
    } else {
        ok = 0;
        return;
    }

    auto newTable = [this] { return static_cast<GfxColorComp*>(gmallocn(maxPixel + 1, sizeof(GfxColorComp))); };
    if (colorSpace->getMode() == csIndexed) {
        auto* indexed = static_cast<GfxIndexedColorSpace*>(colorSpace);
        // Borrowed from the Indexed space, which stays its owner; the destructor therefore deletes
        // only colorSpace.
        colorSpace2 = indexed->getBase();
        nComps2 = colorSpace2->getNComps();
        int indexHigh = indexed->getIndexHigh();
        const unsigned char* palette = indexed->getLookup();
        double x[gfxColorMaxComps] = {}, y[gfxColorMaxComps] = {};
        // Passes indexHigh as mapColorToBase does, so image pixels and single colours get the same
        // base values.
        colorSpace2->getDefaultRanges(x, y, indexHigh);
        for (int k = 0; k < nComps2; ++k) {
            lookup[k] = newTable();
            for (int v = 0; v <= maxPixel; ++v) {
                double index = decodeLow[0] + v * decodeRange[0] / maxPixel + 0.5;
                // A Decode array can lead outside the palette, so the index is limited before it
                // is used. For a three-component base, index 2 and component 1 read palette byte
                // 7.
                int j = index < 0 ? 0 : index > indexHigh ? indexHigh : int(index);
                lookup[k][v] = dblToCol(x[k] + palette[j * nComps2 + k] / 255.0 * y[k]);
            }
        }
    } else if (colorSpace->getMode() == csSeparation) {
        auto* separation = static_cast<GfxSeparationColorSpace*>(colorSpace);
        colorSpace2 = separation->getAlt();
        nComps2 = colorSpace2->getNComps();
        const Function* func = separation->getFunc();
        for (int k = 0; k < nComps2; ++k) {
            lookup[k] = newTable();
            for (int v = 0; v <= maxPixel; ++v) {
                double in[Function::funcMaxOutputs] = {};
                double out[Function::funcMaxOutputs] = {};
                in[0] = decodeLow[0] + v * decodeRange[0] / maxPixel;
                // Runs once per table entry and component: 8-bit samples with a four-component
                // alternate take 4 × 256 = 1024 calls, whatever the image size.
                func->transform(in, out);
                lookup[k][v] = k < Function::funcMaxOutputs ? dblToCol(out[k]) : 0;
            }
        }
    } else {
        // All other modes come here, csDeviceN included; their tables hold components of the space
        // itself, and getRGB leaves the conversion to that space.
        for (int k = 0; k < nComps; ++k) {
            lookup[k] = newTable();
            for (int v = 0; v <= maxPixel; ++v)
                lookup[k][v] = dblToCol(decodeLow[k] + v * decodeRange[k] / maxPixel);
        }
    }
}

GfxImageColorMap::~GfxImageColorMap()
{
    delete colorSpace;
    for (GfxColorComp* table : lookup)
        gfree(table);
}

void GfxImageColorMap::getColor(const unsigned char* pixel, GfxColor* color) const
{
    clearColor(color);
    // Tables end at maxPixel, so a larger byte would read past them: with 4-bit samples, 200 is
    // taken as 15.
    auto sample = [this](unsigned char value) { return value > maxPixel ? maxPixel : int(value); };
    if (colorSpace2) {
        for (int k = 0; k < nComps2; ++k)
            color->c[k] = lookup[k][sample(pixel[0])];
        return;
    }
    for (int k = 0; k < nComps; ++k)
        color->c[k] = lookup[k][sample(pixel[k])];
}

void GfxImageColorMap::getRGB(const unsigned char* pixel, GfxRGB* rgb) const
{
    GfxColor color;
    getColor(pixel, &color);
    (colorSpace2 ? colorSpace2 : colorSpace)->getRGB(&color, rgb);
}
