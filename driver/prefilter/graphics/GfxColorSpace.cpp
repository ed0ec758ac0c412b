// Colour-space parsing and the conversions the spaces share.
#include "graphics/GfxColorSpace.h"

#include "graphics/GfxCalibratedColorSpaces.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxICCBasedColorSpace.h"
#include "graphics/GfxIndexedColorSpace.h"
#include "graphics/GfxPatternColorSpace.h"
#include "graphics/GfxTintColorSpaces.h"
#include "pdf/Array.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a colour-space object into a newly allocated space, and holds the RGB to gray and CMYK
// arithmetic that the spaces share. GfxColorSpace::parse tries the device names first and then the
// table of array parsers, which may call it again for an inner space. This counter holds the
// number of parse calls open on the current thread, so parsing on one thread does not use up the
// depth of another.
thread_local int t_nesting = 0;

// Inner spaces parse through GfxColorSpace::parse again; this bounds that recursion.
struct NestingLevel {
    NestingLevel()
    {
        // Testing before the increment keeps the count balanced when this raises, because the
        // destructor of an object whose constructor threw does not run. With maxNesting at 8,
        // eight levels may be open and the ninth is refused.
        if (t_nesting >= GfxColorSpace::maxNesting)
            ThrowPrefilterError(-20, "GfxState:Bad color space (nested too deeply).");
        ++t_nesting;
    }
    ~NestingLevel() { --t_nesting; }
};

bool isOneOf(const char* name, const char* longName, const char* shortName)
{
    return std::strcmp(name, longName) == 0 || std::strcmp(name, shortName) == 0;
}

// The device space for its name (long or abbreviated), or null.
GfxColorSpace* deviceSpace(const char* name)
{
    if (isOneOf(name, "DeviceGray", "G"))
        return new GfxDeviceGrayColorSpace();
    if (isOneOf(name, "DeviceRGB", "RGB"))
        return new GfxDeviceRGBColorSpace();
    if (isOneOf(name, "DeviceCMYK", "CMYK"))
        return new GfxDeviceCMYKColorSpace();
    return nullptr;
}

struct ArrayParser {
    const char* name;
    GfxColorSpace* (*parse)(Array*);
};

const ArrayParser arrayParsers[] = {
    {"CalGray", GfxCalGrayColorSpace::parse},
    {"CalRGB", GfxCalRGBColorSpace::parse},
    {"Lab", GfxLabColorSpace::parse},
    {"ICCBased", GfxICCBasedColorSpace::parse},
    {"Indexed", GfxIndexedColorSpace::parse},
    {"I", GfxIndexedColorSpace::parse},
    {"Separation", GfxSeparationColorSpace::parse},
    {"DeviceN", GfxDeviceNColorSpace::parse},
    {"Pattern", GfxPatternColorSpace::parse},
};

} // namespace

GfxColorSpace::~GfxColorSpace() = default;

// The second array takes the width of each range, not its upper end; the two coincide here only
// because the low end is 0. Both arrays need room for getNComps() entries.
void GfxColorSpace::getDefaultRanges(double* decodeLow, double* decodeRange, int) const
{
    for (int i = 0; i < getNComps(); ++i) {
        decodeLow[i] = 0;
        decodeRange[i] = 1;
    }
}

GfxColorSpace* GfxColorSpace::parse(Object* csObj)
{
    NestingLevel level;
    if (csObj->isName()) {
        const char* name = csObj->getName();
        if (GfxColorSpace* space = deviceSpace(name))
            return space;
        if (std::strcmp(name, "Pattern") == 0)
            return new GfxPatternColorSpace(nullptr);
        ThrowPrefilterError(-20, "GfxState:Bad color space '%s'.", name);
    }
    if (!csObj->isArray())
        ThrowPrefilterError(-20, "GfxState:Bad color space - expected name or array.");

    Array* arr = csObj->getArray();
    ScopedObject first;
    if (!arr->get(0, first.get())->isName())
        ThrowPrefilterError(-20, "GfxState:Bad color space.");
    const char* name = first->getName();
    // A device name may also come wrapped in an array, as in [/DeviceRGB]; later elements are not
    // looked at.
    if (GfxColorSpace* space = deviceSpace(name))
        return space;
    for (const ArrayParser& parser : arrayParsers) {
        // The parser gets the whole array, with the family name still at index 0.
        if (std::strcmp(name, parser.name) == 0)
            return parser.parse(arr);
    }
    ThrowPrefilterError(-20, "GfxState:Bad color space.");
}

GfxGray gfxGrayFromRGB(GfxColorComp r, GfxColorComp g, GfxColorComp b, double wr, double wg, double wb)
{
    // Components are weighted as they come and only the sum is clipped; adding 0.5 makes the
    // truncation round a positive sum to nearest.
    return clip01(GfxColorComp(gfxTruncate(wr * r + wg * g + wb * b + 0.5)));
}

void gfxCMYKFromRGB(GfxColorComp r, GfxColorComp g, GfxColorComp b, GfxCMYK* cmyk)
{
    // In 64 bits: the components may lie anywhere in the int range.
    auto inverse = [](GfxColorComp x) { return GfxColorComp(std::clamp<long long>(gfxColorComp1 - (long long)x, 0, gfxColorComp1)); };
    GfxColorComp c = inverse(r);
    GfxColorComp m = inverse(g);
    GfxColorComp y = inverse(b);
    // The ink common to all three becomes black and is taken out of each. RGB 0.2, 0.5, 0.4
    // inverts to 0.8, 0.5, 0.6, so k is 0.5 and c, m, y become 0.3, 0, 0.1.
    GfxColorComp k = std::min({c, m, y});
    cmyk->c = c - k;
    cmyk->m = m - k;
    cmyk->y = y - k;
    cmyk->k = k;
}
