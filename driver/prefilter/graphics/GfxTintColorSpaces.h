// Separation and DeviceN colour spaces: tints converted to an alternate space by a tint transform.
#pragma once

#include "graphics/GfxColorSpace.h"

class Function;
class GString;

class GfxSeparationColorSpace : public GfxColorSpace {
public:
    // Takes ownership of all three.
    GfxSeparationColorSpace(GString* name, GfxColorSpace* alt, Function* func);
    ~GfxSeparationColorSpace() override;

    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csSeparation; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 1; }

    // [/Separation name alternate tintTransform]; null when the transform does not build. Raises -20.
    static GfxColorSpace* parse(Array* arr);

    GString* getName() const { return name; }
    GfxColorSpace* getAlt() const { return alt; }
    Function* getFunc() const { return func; }

private:
    GString* name;
    GfxColorSpace* alt;
    Function* func;
};

class GfxDeviceNColorSpace : public GfxColorSpace {
public:
    // Takes ownership of the alternate, the transform and the names, which are set afterwards.
    GfxDeviceNColorSpace(int nComps, GfxColorSpace* alt, Function* func);
    ~GfxDeviceNColorSpace() override;

    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csDeviceN; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return nComps; }

    // [/DeviceN names alternate tintTransform attributes?]; at most gfxColorMaxComps names. Null when
    // the transform does not build. Raises -20.
    static GfxColorSpace* parse(Array* arr);

    GString* getColorantName(int i) const { return names[i]; }
    GfxColorSpace* getAlt() const { return alt; }
    Function* getTintTransformFunc() const { return func; }

private:
    int nComps;
    GString* names[gfxColorMaxComps] = {};
    GfxColorSpace* alt;
    Function* func;
};

// The alternate-space colour of `count` tints through the transform.
void gfxTintToAlternate(const Function* func, const GfxColorSpace* alt, const GfxColor* color, int count,
    GfxColor* altColor);
