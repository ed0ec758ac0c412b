// The Pattern colour space, with an optional underlying space for uncoloured patterns.
#pragma once

#include "graphics/GfxColorSpace.h"

class GfxPatternColorSpace : public GfxColorSpace {
public:
    // Takes ownership of the underlying space, which may be null.
    explicit GfxPatternColorSpace(GfxColorSpace* under);
    ~GfxPatternColorSpace() override;

    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csPattern; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 0; }

    // [/Pattern] or [/Pattern underlying]; raises -20.
    static GfxColorSpace* parse(Array* arr);

    GfxColorSpace* getUnder() const { return under; }

private:
    GfxColorSpace* under;
};
