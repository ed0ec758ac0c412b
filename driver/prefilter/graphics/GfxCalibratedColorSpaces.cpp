// The CIE-based colour spaces.
#include "graphics/GfxCalibratedColorSpaces.h"

#include "graphics/GfxNumbers.h"
#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cmath>

namespace {

// Element 1 of the array as a dictionary, or the error with the message.
Dict* parameterDict(Array* arr, ScopedObject& holder, const char* message)
{
    if (!arr->get(1, holder.get())->isDict())
        ThrowPrefilterError(-20, "%s", message);
    return holder->getDict();
}

// WhitePoint and BlackPoint, each read only as an array of three.
void readPoints(Dict* dict, double* white, double* black)
{
    readGfxNumbers(dict, "WhitePoint", 3, white);
    readGfxNumbers(dict, "BlackPoint", 3, black);
}

} // namespace

GfxColorSpace* GfxCalGrayColorSpace::copy() const { return new GfxCalGrayColorSpace(*this); }

GfxColorSpace* GfxCalGrayColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad color space.");
    auto* space = new GfxCalGrayColorSpace();
    double white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    readPoints(dict, white, black);
    space->whiteX = white[0], space->whiteY = white[1], space->whiteZ = white[2];
    space->blackX = black[0], space->blackY = black[1], space->blackZ = black[2];
    ScopedObject gamma;
    if (dict->lookup("Gamma", gamma.get())->isNum())
        space->gamma = gamma->getNum();
    return space;
}

void GfxCalGrayColorSpace::getGray(const GfxColor* color, GfxGray* gray) const { *gray = clip01(color->c[0]); }

void GfxCalGrayColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    rgb->r = rgb->g = rgb->b = clip01(color->c[0]);
}

void GfxCalGrayColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    cmyk->c = cmyk->m = cmyk->y = 0;
    cmyk->k = gfxColorComp1 - clip01(color->c[0]);
}

GfxColorSpace* GfxCalRGBColorSpace::copy() const { return new GfxCalRGBColorSpace(*this); }

GfxColorSpace* GfxCalRGBColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad CalRGB color space.");
    auto* space = new GfxCalRGBColorSpace();
    double white[3] = {1, 1, 1}, black[3] = {0, 0, 0}, gamma[3] = {1, 1, 1};
    readPoints(dict, white, black);
    readGfxNumbers(dict, "Gamma", 3, gamma);
    readGfxNumbers(dict, "Matrix", 9, space->mat);
    space->whiteX = white[0], space->whiteY = white[1], space->whiteZ = white[2];
    space->blackX = black[0], space->blackY = black[1], space->blackZ = black[2];
    space->gammaR = gamma[0], space->gammaG = gamma[1], space->gammaB = gamma[2];
    return space;
}

void GfxCalRGBColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    *gray = gfxGrayFromRGB(color->c[0], color->c[1], color->c[2], 0.299, 0.587, 0.114);
}

void GfxCalRGBColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    rgb->r = clip01(color->c[0]);
    rgb->g = clip01(color->c[1]);
    rgb->b = clip01(color->c[2]);
}

void GfxCalRGBColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    gfxCMYKFromRGB(color->c[0], color->c[1], color->c[2], cmyk);
}

GfxColorSpace* GfxLabColorSpace::copy() const { return new GfxLabColorSpace(*this); }

GfxColorSpace* GfxLabColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad color space.");
    auto* space = new GfxLabColorSpace();
    double white[3] = {1, 1, 1}, black[3] = {0, 0, 0}, range[4] = {-100, 100, -100, 100};
    readPoints(dict, white, black);
    readGfxNumbers(dict, "Range", 4, range);
    space->whiteX = white[0], space->whiteY = white[1], space->whiteZ = white[2];
    space->blackX = black[0], space->blackY = black[1], space->blackZ = black[2];
    space->aMin = range[0], space->aMax = range[1], space->bMin = range[2], space->bMax = range[3];
    space->kr = 1 / (3.240449 * space->whiteX - 1.537136 * space->whiteY - 0.498531 * space->whiteZ);
    space->kg = 1 / (-0.969265 * space->whiteX + 1.876011 * space->whiteY + 0.041556 * space->whiteZ);
    space->kb = 1 / (0.055643 * space->whiteX - 0.204026 * space->whiteY + 1.057229 * space->whiteZ);
    return space;
}

namespace {

double labCurve(double u)
{
    if (u >= 6.0 / 29.0)
        return u * u * u;
    return (u - 4.0 / 29.0) * (108.0 / 841.0);
}

GfxColorComp labChannel(double value) { return dblToCol(std::sqrt(clip01(value))); }

} // namespace

void GfxLabColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    double t = (colToDbl(color->c[0]) + 16) / 116;
    double x = labCurve(t + colToDbl(color->c[1]) / 500) * whiteX;
    double y = labCurve(t) * whiteY;
    double z = labCurve(t - colToDbl(color->c[2]) / 200) * whiteZ;
    rgb->r = labChannel((3.240449 * x - 1.537136 * y - 0.498531 * z) * kr);
    rgb->g = labChannel((-0.969265 * x + 1.876011 * y + 0.041556 * z) * kg);
    rgb->b = labChannel((0.055643 * x - 0.204026 * y + 1.057229 * z) * kb);
}

void GfxLabColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    GfxRGB rgb;
    getRGB(color, &rgb);
    *gray = gfxGrayFromRGB(rgb.r, rgb.g, rgb.b, 0.299, 0.587, 0.114);
}

void GfxLabColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    GfxRGB rgb;
    getRGB(color, &rgb);
    gfxCMYKFromRGB(rgb.r, rgb.g, rgb.b, cmyk);
}

void GfxLabColorSpace::getDefaultRanges(double* decodeLow, double* decodeRange, int) const
{
    decodeLow[0] = 0;
    decodeRange[0] = 100;
    decodeLow[1] = aMin;
    decodeRange[1] = aMax - aMin;
    decodeLow[2] = bMin;
    decodeRange[2] = bMax - bMin;
}
