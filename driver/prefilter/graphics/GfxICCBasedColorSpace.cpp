// ICCBased colour spaces.
#include "graphics/GfxICCBasedColorSpace.h"

#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxNumbers.h"
#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <memory>

// Represents an ICC-based space by its component count, a reference to the profile stream and an
// owned alternate space that does the converting. The static parse reads N, then the Alternate or
// a device space chosen by N, then the optional Range. Copying duplicates the alternate, so each
// object deletes its own.
GfxICCBasedColorSpace::GfxICCBasedColorSpace(int nCompsA, GfxColorSpace* altA, const Ref* profileRefA)
    : nComps(nCompsA), alt(altA), profileRef(*profileRefA)
{
}

GfxICCBasedColorSpace::~GfxICCBasedColorSpace() { delete alt; }

GfxColorSpace* GfxICCBasedColorSpace::copy() const
{
    auto* space = new GfxICCBasedColorSpace(nComps, alt->copy(), &profileRef);
    // The constructor leaves the ranges at 0 to 1, so values read from a Range entry have to be
    // carried over separately.
    for (int i = 0; i < 4; ++i) {
        space->rangeMin[i] = rangeMin[i];
        space->rangeMax[i] = rangeMax[i];
    }
    return space;
}

void GfxICCBasedColorSpace::getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const
{
    // An alternate with fewer components than N leaves the rest at 0 to 1 rather than undefined.
    for (int i = 0; i < nComps; ++i) {
        decodeLow[i] = 0;
        decodeRange[i] = 1;
    }
    // Runs last so that the alternate's own ranges replace the 0 to 1 just written.
    alt->getDefaultRanges(decodeLow, decodeRange, maxImgPixel);
}

GfxColorSpace* GfxICCBasedColorSpace::parse(Array* arr)
{
    Ref ref = {0, 0};
    ScopedObject element;
    // getNF leaves the reference unresolved, which is the only way to learn the object number; the
    // get below fetches the stream itself. If the element is no reference, ref stays {0, 0}.
    if (arr->getNF(1, element.get())->isRef())
        ref = element->getRef();
    if (!arr->get(1, element.reset())->isStream())
        ThrowPrefilterError(-20, "GfxState:Bad ICCBased color space (stream).");
    Dict* dict = element->streamGetDict();

    ScopedObject entry;
    if (!dict->lookup("N", entry.get())->isInt())
        ThrowPrefilterError(-20, "GfxState:Bad ICCBased color space (N).");
    int nCompsA = entry->getInt();
    if (nCompsA < 1 || nCompsA > gfxColorMaxComps)
        ThrowPrefilterError(-20, "GfxState:Bad ICCBased color space - invalid N.");

    std::unique_ptr<GfxColorSpace> altA;
    // A null result, as from a tint transform that does not build, leaves altA empty and leads to
    // the device space below. A malformed Alternate raises instead and ends the parse.
    if (!dict->lookup("Alternate", entry.reset())->isNull() && !entry->isNone())
        altA.reset(GfxColorSpace::parse(entry.get()));
    if (!altA) {
        switch (nCompsA) {
        case 1:
            altA = std::make_unique<GfxDeviceGrayColorSpace>();
            break;
        case 3:
            altA = std::make_unique<GfxDeviceRGBColorSpace>();
            break;
        case 4:
            altA = std::make_unique<GfxDeviceCMYKColorSpace>();
            break;
        // Without an alternate no device space fits, for example, N = 2.
        default:
            ThrowPrefilterError(-20, "GfxState:Bad ICCBased color space - invalid N.");
        }
    }

    auto* space = new GfxICCBasedColorSpace(nCompsA, altA.release(), &ref);
    double range[2 * gfxColorMaxComps];
    for (int i = 0; i < nCompsA; ++i) {
        // Starts from the defaults as low and high pairs, so component 1 sits at indexes 2 and 3.
        range[2 * i] = i < 4 ? space->rangeMin[i] : 0;
        range[2 * i + 1] = i < 4 ? space->rangeMax[i] : 1;
    }
    if (readGfxNumbers(dict, "Range", 2 * nCompsA, range)) {
        // Only four pairs can be stored; for a larger N the Range is still read in full, but the
        // later pairs are dropped.
        for (int i = 0; i < nCompsA && i < 4; ++i) {
            space->rangeMin[i] = range[2 * i];
            space->rangeMax[i] = range[2 * i + 1];
        }
    }
    return space;
}
