// Colour spaces of the input document: parsing a colour-space object and converting colour values to
// gray, RGB and CMYK. No colour management: calibrated spaces convert as their device counterparts.
//
// Spaces are immutable once parsed; copy() is deep (inner spaces and tint transforms too). Parsing raises
// prefilter errors with code -20; a tint transform that does not build gives a null space instead.
// Spaces may nest (Indexed, ICCBased, Separation, DeviceN and Pattern hold inner spaces) up to
// maxNesting levels; deeper objects are refused.
#pragma once

#include "graphics/GfxColor.h"

class Array;
class Object;

enum GfxColorSpaceMode {
    csDeviceGray = 0,
    csCalGray = 1,
    csDeviceRGB = 2,
    csCalRGB = 3,
    csDeviceCMYK = 4,
    csLab = 5,
    csICCBased = 6,
    csIndexed = 7,
    csSeparation = 8,
    csDeviceN = 9,
    csPattern = 10,
};

class GfxColorSpace {
public:
    static constexpr int maxNesting = 8;

    GfxColorSpace() = default;
    virtual ~GfxColorSpace();
    GfxColorSpace& operator=(const GfxColorSpace&) = delete;

    virtual GfxColorSpace* copy() const = 0;
    virtual GfxColorSpaceMode getMode() const = 0;
    virtual void getGray(const GfxColor* color, GfxGray* gray) const = 0;
    virtual void getRGB(const GfxColor* color, GfxRGB* rgb) const = 0;
    virtual void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const = 0;
    virtual int getNComps() const = 0;
    // Decode ranges of an image without a Decode array: 0 and 1 for every component by default.
    virtual void getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const;

    // A new space (the caller's), or null when a tint transform or an inner space does not build.
    static GfxColorSpace* parse(Object* csObj);

protected:
    // For the copies of spaces without owned parts.
    GfxColorSpace(const GfxColorSpace&) = default;
};

// The conversions the spaces share, on component integers.
GfxGray gfxGrayFromRGB(GfxColorComp r, GfxColorComp g, GfxColorComp b, double wr, double wg, double wb);
void gfxCMYKFromRGB(GfxColorComp r, GfxColorComp g, GfxColorComp b, GfxCMYK* cmyk);
