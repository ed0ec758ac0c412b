// The device colour spaces.
#include "graphics/GfxDeviceColorSpaces.h"

// Converts device gray, RGB and CMYK values to one another without any colour profile, clipping
// results to the component range. The gray and RGB classes hand part of their work to free
// functions or to the shared gfxGrayFromRGB and gfxCMYKFromRGB. CMYK to RGB is the one conversion
// that interpolates in a table. No state is kept, so the calls may come in any order.
void GfxDeviceGrayColorSpace::getGray(const GfxColor* color, GfxGray* gray) const { *gray = clip01(color->c[0]); }

void gfxGrayToRGB(const GfxColor* color, GfxRGB* rgb) { rgb->r = rgb->g = rgb->b = clip01(color->c[0]); }

void gfxGrayToCMYK(const GfxColor* color, GfxCMYK* cmyk)
{
    // Gray is printed with black alone: a gray of 0.25 gives k 0.75 and no other ink.
    cmyk->c = cmyk->m = cmyk->y = 0;
    cmyk->k = gfxColorComp1 - clip01(color->c[0]);
}

void gfxClipRGB(const GfxColor* color, GfxRGB* rgb)
{
    rgb->r = clip01(color->c[0]);
    rgb->g = clip01(color->c[1]);
    rgb->b = clip01(color->c[2]);
}

void GfxDeviceGrayColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const { gfxGrayToRGB(color, rgb); }

void GfxDeviceGrayColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const { gfxGrayToCMYK(color, cmyk); }

void GfxDeviceRGBColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    *gray = gfxGrayFromRGB(color->c[0], color->c[1], color->c[2], 0.3, 0.59, 0.11);
}

void GfxDeviceRGBColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const { gfxClipRGB(color, rgb); }

void GfxDeviceRGBColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    gfxCMYKFromRGB(color->c[0], color->c[1], color->c[2], cmyk);
}

void GfxDeviceCMYKColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    // Black counts in full and the other inks by their luminance weights: c 0.5 with k 0.25 gives
    // 1 - 0.25 - 0.15 = 0.6. Heavy ink can push the sum below 0, which the clip turns into black.
    const GfxColorComp* c = color->c;
    *gray = clip01(GfxColorComp(gfxTruncate(
        double(gfxColorComp1) - c[3] - 0.3 * c[0] - 0.59 * c[1] - 0.11 * c[2] + 0.5)));
}

namespace {

// RGB at the sixteen corners of the CMYK cube, indexed by C·8 + M·4 + Y·2 + K.
constexpr double cmykCorners[16][3] = {
    {1, 1, 1},
    {0.1373, 0.1216, 0.1255},
    {1, 0.9490, 0},
    {0.1098, 0.1020, 0},
    {0.9255, 0, 0.5490},
    {0.1412, 0, 0},
    {0.9294, 0.1098, 0.1412},
    {0.1333, 0, 0},
    {0, 0.6784, 0.9373},
    {0, 0.0588, 0.1412},
    {0, 0.6510, 0.3137},
    {0, 0.0745, 0},
    {0.1804, 0.1922, 0.5725},
    {0, 0, 0.0078},
    {0.2118, 0.2119, 0.2235},
    {0, 0, 0},
};

} // namespace

void GfxDeviceCMYKColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    double value[4];
    for (int i = 0; i < 4; ++i)
        value[i] = colToDbl(color->c[i]);
    double sum[3] = {0, 0, 0};
    // Interpolates linearly along all four axes. A corner's weight is the product of the ink value
    // where its bit is set and of one minus the value where it is not, so the weights add up to 1.
    // With c 0.5 and no other ink, corners 0 and 8 get 0.5 each and green is (1 + 0.6784) / 2 =
    // 0.8392.
    for (int corner = 0; corner < 16; ++corner) {
        double weight = 1;
        for (int i = 0; i < 4; ++i) {
            // Component 0 tests bit 8 and component 3 tests bit 1, which has to match the row
            // order of cmykCorners.
            bool set = corner & (8 >> i);
            weight *= set ? value[i] : 1 - value[i];
        }
        for (int j = 0; j < 3; ++j)
            sum[j] += weight * cmykCorners[corner][j];
    }
    rgb->r = clip01(dblToCol(sum[0]));
    rgb->g = clip01(dblToCol(sum[1]));
    rgb->b = clip01(dblToCol(sum[2]));
}

void GfxDeviceCMYKColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    cmyk->c = clip01(color->c[0]);
    cmyk->m = clip01(color->c[1]);
    cmyk->y = clip01(color->c[2]);
    cmyk->k = clip01(color->c[3]);
}
