// An Indexed colour space: a palette of up to 256 colours of a base space.
#pragma once

#include "graphics/GfxColorSpace.h"

class GfxIndexedColorSpace : public GfxColorSpace {
public:
    static constexpr int maxIndexHigh = 255;

    // Takes ownership of the base and allocates (indexHigh + 1) × base components palette bytes.
    GfxIndexedColorSpace(GfxColorSpace* base, int indexHigh);
    ~GfxIndexedColorSpace() override;

    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csIndexed; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 1; }
    // 0 to maxImgPixel: image samples are palette indexes.
    void getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const override;

    // [/Indexed base hival lookup]; raises -20.
    static GfxColorSpace* parse(Array* arr);

    // The palette colour of the rounded index (limited to 0..indexHigh) in base components.
    GfxColor* mapColorToBase(const GfxColor* color, GfxColor* baseColor) const;

    GfxColorSpace* getBase() const { return base; }
    int getIndexHigh() const { return indexHigh; }
    unsigned char* getLookup() const { return lookup; }

private:
    GfxColorSpace* base;
    int indexHigh;
    unsigned char* lookup;
};
