// Indexed colour spaces.
#include "graphics/GfxIndexedColorSpace.h"

#include "pdf/Array.h"
#include "pdf/GString.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"
#include "pdf/gmem.h"

#include <cstring>
#include <memory>

// Holds a palette as bytes, one per base component and entry after entry, and converts a colour by
// looking up its index and passing the result to the base space. The static parse reads the base,
// the highest index and then the table from a stream or string. getGray, getRGB and getCMYK all go
// through mapColorToBase. The object owns both base and palette, and the palette size follows from
// indexHigh and the base's component count, neither of which changes later.
GfxIndexedColorSpace::GfxIndexedColorSpace(GfxColorSpace* baseA, int indexHighA)
    : base(baseA), indexHigh(indexHighA)
{
    lookup = static_cast<unsigned char*>(gmallocn((indexHigh + 1) * base->getNComps(), 1));
}

GfxIndexedColorSpace::~GfxIndexedColorSpace()
{
    delete base;
    gfree(lookup);
}

GfxColorSpace* GfxIndexedColorSpace::copy() const
{
    // The constructor allocates a palette of the same size but does not fill it, so the bytes are
    // copied afterwards.
    auto* space = new GfxIndexedColorSpace(base->copy(), indexHigh);
    int size = (indexHigh + 1) * base->getNComps();
    if (size > 0)
        std::memcpy(space->lookup, lookup, std::size_t(size));
    return space;
}

GfxColorSpace* GfxIndexedColorSpace::parse(Array* arr)
{
    if (arr->getLength() != 4)
        ThrowPrefilterError(-20, "GfxState:Bad Indexed color space.");
    ScopedObject element;
    std::unique_ptr<GfxColorSpace> baseA(GfxColorSpace::parse(arr->get(1, element.get())));
    // An inner space that does not build raises here, so this parser does not return null.
    if (!baseA)
        ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (base color space).");
    if (!arr->get(2, element.reset())->isInt())
        ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (hival).");
    int indexHighA = element->getInt();
    // The limit also bounds the allocation: 256 entries of a four-component base take 1024 bytes.
    if (indexHighA < 0 || indexHighA > maxIndexHigh)
        ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (invalid indexHigh value).");

    // From here on the new object owns the base, and the unique_ptr frees both if reading the
    // table raises.
    std::unique_ptr<GfxIndexedColorSpace> space(new GfxIndexedColorSpace(baseA.release(), indexHighA));
    int size = (indexHighA + 1) * space->base->getNComps();
    arr->get(3, element.reset());
    if (element->isStream()) {
        PDFStream* stream = element->getStream();
        stream->reset();
        for (int i = 0; i < size; ++i) {
            int byte = stream->getChar();
            if (byte < 0) {
                // Closed by hand before raising, because the close after the loop would be
                // skipped.
                stream->close();
                ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (lookup table stream too short).");
            }
            space->lookup[i] = static_cast<unsigned char>(byte);
        }
        stream->close();
    } else if (element->isString()) {
        GString* string = element->getString();
        // A longer string is accepted and its extra bytes are ignored; the stream branch likewise
        // stops after size bytes.
        if (string->getLength() < size)
            ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (lookup table string too short).");
        if (size > 0)
            std::memcpy(space->lookup, string->getCString(), std::size_t(size));
    } else {
        ThrowPrefilterError(-20, "GfxState:Bad Indexed color space (lookup table).");
    }
    return space.release();
}

GfxColor* GfxIndexedColorSpace::mapColorToBase(const GfxColor* color, GfxColor* baseColor) const
{
    double index = colToDbl(color->c[0]) + 0.5;
    // The 0.5 added above makes the cast round to nearest: 2.6 becomes 3.1 and selects entry 3.
    // Limiting first keeps the lookup inside the palette for negative and too large indexes.
    int i = index < 0 ? 0 : index > indexHigh ? indexHigh : int(index);
    int n = base->getNComps();
    double low[gfxColorMaxComps] = {}, range[gfxColorMaxComps] = {};
    base->getDefaultRanges(low, range, indexHigh);
    for (int j = 0; j < n; ++j)
        baseColor->c[j] = dblToCol(low[j] + lookup[i * n + j] / 255.0 * range[j]);
    return baseColor;
}

void GfxIndexedColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    GfxColor baseColor;
    // mapColorToBase writes only the base's components; clearing first keeps the remaining ones
    // defined.
    clearColor(&baseColor);
    base->getGray(mapColorToBase(color, &baseColor), gray);
}

void GfxIndexedColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    GfxColor baseColor;
    clearColor(&baseColor);
    base->getRGB(mapColorToBase(color, &baseColor), rgb);
}

void GfxIndexedColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    GfxColor baseColor;
    clearColor(&baseColor);
    base->getCMYK(mapColorToBase(color, &baseColor), cmyk);
}

void GfxIndexedColorSpace::getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const
{
    decodeLow[0] = 0;
    // With 8-bit samples this is 255, so a decoded sample equals its raw value. It does not depend
    // on indexHigh; indexes beyond the palette are limited at lookup.
    decodeRange[0] = maxImgPixel;
}
