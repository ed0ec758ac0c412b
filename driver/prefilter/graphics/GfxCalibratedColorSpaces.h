// The CIE-based colour spaces CalGray, CalRGB and Lab. Their parameters are kept as read; CalGray and
// CalRGB convert as DeviceGray and DeviceRGB do, Lab through its white point only.
#pragma once

#include "graphics/GfxColorSpace.h"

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

    double getWhiteX() const { return whiteX; }
    double getWhiteY() const { return whiteY; }
    double getWhiteZ() const { return whiteZ; }
    double getBlackX() const { return blackX; }
    double getBlackY() const { return blackY; }
    double getBlackZ() const { return blackZ; }
    double getGamma() const { return gamma; }

private:
    double whiteX = 1, whiteY = 1, whiteZ = 1;
    double blackX = 0, blackY = 0, blackZ = 0;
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

    double getWhiteX() const { return whiteX; }
    double getWhiteY() const { return whiteY; }
    double getWhiteZ() const { return whiteZ; }
    double getBlackX() const { return blackX; }
    double getBlackY() const { return blackY; }
    double getBlackZ() const { return blackZ; }
    double getGammaR() const { return gammaR; }
    double getGammaG() const { return gammaG; }
    double getGammaB() const { return gammaB; }
    const double* getMatrix() const { return mat; }

private:
    double whiteX = 1, whiteY = 1, whiteZ = 1;
    double blackX = 0, blackY = 0, blackZ = 0;
    double gammaR = 1, gammaG = 1, gammaB = 1;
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

    double getWhiteX() const { return whiteX; }
    double getWhiteY() const { return whiteY; }
    double getWhiteZ() const { return whiteZ; }
    double getBlackX() const { return blackX; }
    double getBlackY() const { return blackY; }
    double getBlackZ() const { return blackZ; }
    double getAMin() const { return aMin; }
    double getAMax() const { return aMax; }
    double getBMin() const { return bMin; }
    double getBMax() const { return bMax; }

private:
    double whiteX = 1, whiteY = 1, whiteZ = 1;
    double blackX = 0, blackY = 0, blackZ = 0;
    double aMin = -100, aMax = 100, bMin = -100, bMax = 100;
    double kr = 1, kg = 1, kb = 1;
};
