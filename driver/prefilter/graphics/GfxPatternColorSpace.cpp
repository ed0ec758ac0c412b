// The Pattern colour space.
#include "graphics/GfxPatternColorSpace.h"

#include "pdf/Array.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

GfxPatternColorSpace::GfxPatternColorSpace(GfxColorSpace* underA) : under(underA) {}

GfxPatternColorSpace::~GfxPatternColorSpace() { delete under; }

GfxColorSpace* GfxPatternColorSpace::copy() const
{
    return new GfxPatternColorSpace(under ? under->copy() : nullptr);
}

GfxColorSpace* GfxPatternColorSpace::parse(Array* arr)
{
    if (arr->getLength() == 1)
        return new GfxPatternColorSpace(nullptr);
    if (arr->getLength() != 2)
        ThrowPrefilterError(-20, "GfxState:Bad Pattern color space.");
    ScopedObject element;
    GfxColorSpace* underA = GfxColorSpace::parse(arr->get(1, element.get()));
    if (!underA)
        ThrowPrefilterError(-20, "GfxState:Bad Pattern color space (underlying color space).");
    return new GfxPatternColorSpace(underA);
}

void GfxPatternColorSpace::getGray(const GfxColor*, GfxGray* gray) const { *gray = 0; }

void GfxPatternColorSpace::getRGB(const GfxColor*, GfxRGB* rgb) const { rgb->r = rgb->g = rgb->b = 0; }

void GfxPatternColorSpace::getCMYK(const GfxColor*, GfxCMYK* cmyk) const
{
    cmyk->c = cmyk->m = cmyk->y = 0;
    cmyk->k = gfxColorComp1;
}
