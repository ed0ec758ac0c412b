// The CIE-based colour spaces.
#include "graphics/GfxCalibratedColorSpaces.h"

#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxNumbers.h"
#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <cmath>
#include <memory>

namespace {

// Element 1 of the array as a dictionary, or the error with the message.
Dict* parameterDict(Array* arr, ScopedObject& holder, const char* message)
{
    // The element is fetched into the caller's holder, which must outlive every use of the
    // returned dictionary. The message goes through "%s" so that it is never read as a format
    // string.
    if (!arr->get(1, holder.get())->isDict())
        ThrowPrefilterError(-20, "%s", message);
    return holder->getDict();
}

} // namespace

void GfxCIEPoints::read(Dict* dict)
{
    // Starting from the current members means an entry that is not read keeps its default: white 1
    // 1 1, black 0 0 0.
    double white[3] = {whiteX, whiteY, whiteZ}, black[3] = {blackX, blackY, blackZ};
    readGfxNumbers(dict, "WhitePoint", 3, white);
    readGfxNumbers(dict, "BlackPoint", 3, black);
    whiteX = white[0], whiteY = white[1], whiteZ = white[2];
    blackX = black[0], blackY = black[1], blackZ = black[2];
}

GfxColorSpace* GfxCalGrayColorSpace::copy() const { return new GfxCalGrayColorSpace(*this); }

GfxColorSpace* GfxCalGrayColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad color space.");
    // Held by unique_ptr until release, so an exception while the parameters are read frees the
    // half-filled space; on return the caller owns it.
    auto space = std::make_unique<GfxCalGrayColorSpace>();
    space->points.read(dict);
    ScopedObject gamma;
    // A missing or non-numeric Gamma leaves the default of 1.
    if (dict->lookup("Gamma", gamma.get())->isNum())
        space->gamma = gamma->getNum();
    return space.release();
}

void GfxCalGrayColorSpace::getGray(const GfxColor* color, GfxGray* gray) const { *gray = clip01(color->c[0]); }

void GfxCalGrayColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const { gfxGrayToRGB(color, rgb); }

void GfxCalGrayColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const { gfxGrayToCMYK(color, cmyk); }

GfxColorSpace* GfxCalRGBColorSpace::copy() const { return new GfxCalRGBColorSpace(*this); }

GfxColorSpace* GfxCalRGBColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad CalRGB color space.");
    auto space = std::make_unique<GfxCalRGBColorSpace>();
    space->points.read(dict);
    // Gamma starts at 1 1 1 and Matrix as the identity, which stand when the entries are not read.
    readGfxNumbers(dict, "Gamma", 3, space->gamma);
    readGfxNumbers(dict, "Matrix", 9, space->mat);
    return space.release();
}

void GfxCalRGBColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    *gray = gfxGrayFromRGB(color->c[0], color->c[1], color->c[2], 0.299, 0.587, 0.114);
}

void GfxCalRGBColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const { gfxClipRGB(color, rgb); }

void GfxCalRGBColorSpace::getCMYK(const GfxColor* color, GfxCMYK* cmyk) const
{
    gfxCMYKFromRGB(color->c[0], color->c[1], color->c[2], cmyk);
}

GfxColorSpace* GfxLabColorSpace::copy() const { return new GfxLabColorSpace(*this); }

GfxColorSpace* GfxLabColorSpace::parse(Array* arr)
{
    ScopedObject holder;
    Dict* dict = parameterDict(arr, holder, "GfxState:Bad color space.");
    auto space = std::make_unique<GfxLabColorSpace>();
    space->points.read(dict);
    readGfxNumbers(dict, "Range", 4, space->range);
    const GfxCIEPoints& p = space->points;
    // Each factor is the reciprocal of what the white point gives in that channel, so white comes
    // out as 1 in all three. It must be computed after the points are read. For white 1 1 1 the
    // red sum is 1.204782 and kr is about 0.83.
    space->kr = 1 / (3.240449 * p.whiteX - 1.537136 * p.whiteY - 0.498531 * p.whiteZ);
    space->kg = 1 / (-0.969265 * p.whiteX + 1.876011 * p.whiteY + 0.041556 * p.whiteZ);
    space->kb = 1 / (0.055643 * p.whiteX - 0.204026 * p.whiteY + 1.057229 * p.whiteZ);
    return space.release();
}

namespace {

// Inverse of the Lab cube-root curve, with a straight line for dark values. The two parts meet at
// 6/29, where both give 216/24389, about 0.00886, so there is no step between them.
double labCurve(double u)
{
    if (u >= 6.0 / 29.0)
        return u * u * u;
    return (u - 4.0 / 29.0) * (108.0 / 841.0);
}

// The square root stands in for a display gamma. Clipping comes first so that a negative value
// becomes 0 instead of NaN; 0.25 gives 0.5, stored as 32768.
GfxColorComp labChannel(double value) { return dblToCol(std::sqrt(clip01(value))); }

} // namespace

// Goes from Lab to XYZ scaled by the white point, then through a linear matrix to RGB. With a and
// b at 0, L = 100 gives t = 1, so XYZ equals the white point and each channel reaches 65536; L = 0
// gives t = 4/29, where the curve is 0, hence black.
void GfxLabColorSpace::getRGB(const GfxColor* color, GfxRGB* rgb) const
{
    double t = (colToDbl(color->c[0]) + 16) / 116;
    double x = labCurve(t + colToDbl(color->c[1]) / 500) * points.whiteX;
    double y = labCurve(t) * points.whiteY;
    double z = labCurve(t - colToDbl(color->c[2]) / 200) * points.whiteZ;
    rgb->r = labChannel((3.240449 * x - 1.537136 * y - 0.498531 * z) * kr);
    rgb->g = labChannel((-0.969265 * x + 1.876011 * y + 0.041556 * z) * kg);
    rgb->b = labChannel((0.055643 * x - 0.204026 * y + 1.057229 * z) * kb);
}

void GfxLabColorSpace::getGray(const GfxColor* color, GfxGray* gray) const
{
    // Gray is weighted from the converted RGB, so it takes in the white scaling, clipping and
    // square root of getRGB.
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

// The second array holds widths, not upper limits: the default Range of -100 to 100 gives low -100
// and width 200. The unnamed image maximum has no influence here.
void GfxLabColorSpace::getDefaultRanges(double* decodeLow, double* decodeRange, int) const
{
    decodeLow[0] = 0;
    decodeRange[0] = 100;
    decodeLow[1] = range[0];
    decodeRange[1] = range[1] - range[0];
    decodeLow[2] = range[2];
    decodeRange[2] = range[3] - range[2];
}
