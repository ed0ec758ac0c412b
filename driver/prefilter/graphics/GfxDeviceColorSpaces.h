// The device colour spaces: DeviceGray, DeviceRGB, DeviceCMYK, and the four-byte RGB space of image data
// that the platform decodes from JPEG.
#pragma once

#include "graphics/GfxColorSpace.h"

// Conversions of the device spaces that the calibrated spaces share.
void gfxGrayToRGB(const GfxColor* color, GfxRGB* rgb);
void gfxGrayToCMYK(const GfxColor* color, GfxCMYK* cmyk);
void gfxClipRGB(const GfxColor* color, GfxRGB* rgb);

class GfxDeviceGrayColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override { return new GfxDeviceGrayColorSpace(); }
    GfxColorSpaceMode getMode() const override { return csDeviceGray; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 1; }
};

class GfxDeviceRGBColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override { return new GfxDeviceRGBColorSpace(); }
    GfxColorSpaceMode getMode() const override { return csDeviceRGB; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 3; }
};

// Red, green, blue and one ignored byte. Everything but the component count is DeviceRGB's, its copy
// included (a copy is a plain three-component DeviceRGB space).
class GfxDeviceRGBXColorSpace : public GfxDeviceRGBColorSpace {
public:
    int getNComps() const override { return 4; }
};

class GfxDeviceCMYKColorSpace : public GfxColorSpace {
public:
    GfxColorSpace* copy() const override { return new GfxDeviceCMYKColorSpace(); }
    GfxColorSpaceMode getMode() const override { return csDeviceCMYK; }
    void getGray(const GfxColor* color, GfxGray* gray) const override;
    void getRGB(const GfxColor* color, GfxRGB* rgb) const override;
    void getCMYK(const GfxColor* color, GfxCMYK* cmyk) const override;
    int getNComps() const override { return 4; }
};
