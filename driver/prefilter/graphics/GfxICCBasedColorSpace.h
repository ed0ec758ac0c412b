// An ICCBased colour space: converts through its alternate space; the profile is never read.
#pragma once

#include "graphics/GfxColorSpace.h"
#include "pdf/Object.h"

class GfxICCBasedColorSpace : public GfxColorSpace {
public:
    // Takes ownership of the alternate.
    GfxICCBasedColorSpace(int nComps, GfxColorSpace* alt, const Ref* profileRef);
    ~GfxICCBasedColorSpace() override;

    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csICCBased; }
    void getGray(const GfxColor* color, GfxGray* gray) const override { alt->getGray(color, gray); }
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override { alt->getRGB(color, rgb); }
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override { alt->getCMYK(color, cmyk); }
    int getNComps() const override { return nComps; }
    // The alternate's ranges; the space's own Range is not used for images.
    void getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const override;

    // [/ICCBased stream]. N must lie in 1..gfxColorMaxComps; without a usable Alternate it must be 1, 3
    // or 4. Raises -20.
    static GfxColorSpace* parse(Array* arr);

    GfxColorSpace* getAlt() const { return alt; }
    double getRangeMin(int i) const { return rangeMin[i]; }
    double getRangeMax(int i) const { return rangeMax[i]; }
    Ref getProfileRef() const { return profileRef; }

private:
    int nComps;
    GfxColorSpace* alt;
    double rangeMin[4] = {0, 0, 0, 0};
    double rangeMax[4] = {1, 1, 1, 1};
    Ref profileRef;
};
