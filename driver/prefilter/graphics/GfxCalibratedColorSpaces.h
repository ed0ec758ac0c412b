// The CIE-based colour spaces CalGray, CalRGB and Lab. Their parameters are kept as read; CalGray and
// CalRGB convert as DeviceGray and DeviceRGB do, Lab through its white point only.
#pragma once

#include "graphics/GfxColorSpace.h"

class Dict;

// WhitePoint and BlackPoint, each read only from an array of exactly three.
struct GfxCIEPoints {
    void read(Dict* dict);

    double whiteX = 1, whiteY = 1, whiteZ = 1;
    double blackX = 0, blackY = 0, blackZ = 0;
};

class GfxCalGrayColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csCalGray; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 1; }

    // [/CalGray dict]; raises -20 when element 1 is no dictionary.
    static GfxColorSpace* parse(Array* arr);

    const GfxCIEPoints& getPoints() const { return points; }
    double getGamma() const { return gamma; }

private:
    GfxCIEPoints points;
    double gamma = 1;
};

class GfxCalRGBColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csCalRGB; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 3; }

    static GfxColorSpace* parse(Array* arr);

    const GfxCIEPoints& getPoints() const { return points; }
    double getGammaR() const { return gamma[0]; }
    double getGammaG() const { return gamma[1]; }
    double getGammaB() const { return gamma[2]; }
    const double* getMatrix() const { return mat; }

private:
    GfxCIEPoints points;
    double gamma[3] = {1, 1, 1};
    double mat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

class GfxLabColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override;
    GfxColorSpaceMode getMode() const override { return csLab; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 3; }
    // L from 0 to 100, a and b over the Range.
    void getDefaultRanges(double* decodeLow, double* decodeRange, int maxImgPixel) const override;

    static GfxColorSpace* parse(Array* arr);

    const GfxCIEPoints& getPoints() const { return points; }
    double getAMin() const { return range[0]; }
    double getAMax() const { return range[1]; }
    double getBMin() const { return range[2]; }
    double getBMax() const { return range[3]; }

private:
    GfxCIEPoints points;
    double range[4] = {-100, 100, -100, 100};
    double kr = 1, kg = 1, kb = 1;
};
