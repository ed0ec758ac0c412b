/*
 * Makes colour spaces from device, calibrated, Lab, indexed, ICC and named descriptions and keeps
 * one at a time. The creators check their numbers first and then hand the result to `hold`, which
 * swaps it in. A null handed to `hold` is the common way to fail: the previous space is released
 * and the caller gets kDRXParamErr.
 */
#include <calderin/CDRXV2CGColorSpace.h>

#include <calderin/CDRXV2CGDataProvider.h>

#include <platform/graphics/ColorProfile.h>

#include <lcms2.h>

#include <array>
#include <cmath>

using platform::graphics::ColorSpace;

namespace {

// A calibrated space is an ICC profile made from its numbers: what the graphics layer matches with.
platform::Ref<ColorSpace> calibratedSpace(cmsHPROFILE profile, platform::graphics::ColorModel model, const char* name)
{
    auto adopted = platform::graphics::ColorProfile::adoptHandle(profile);
    return adopted ? platform::makeRef<ColorSpace>(model, name, std::move(adopted)) : nullptr;
}

// A white point as the system takes it: X and Z above 0 and Y exactly 1; its chromaticity.
bool whiteChromaticity(const double white[3], cmsCIExyY& out)
{
    // Written as negated comparisons so that a NaN is refused too. A white of 0.9642, 1, 0.8249
    // sums to 2.7891 and gives x = 0.3457 and y = 0.3585.
    if (!white || !(white[0] > 0) || white[1] != 1 || !(white[2] > 0))
        return false;
    cmsCIEXYZ xyz { white[0], white[1], white[2] };
    cmsXYZ2xyY(&out, &xyz);
    return true;
}

// An indexed space holds at most this many colours.
constexpr std::size_t kMaxIndexedColors = 256;

bool validBlack(const double black[3])
{
    // The black point may be left out. It is only checked here; the spaces are built without it.
    return !black || (black[0] >= 0 && black[1] >= 0 && black[2] >= 0);
}

} // namespace

// Releasing comes before the null test, so a failed creation does not keep the earlier space.
// Copying the reference before `leak` gives the member a count of its own, apart from the
// caller's.
OSStatus CDRXV2CGColorSpace::hold(const platform::Ref<ColorSpace>& space)
{
    releaseColorSpace();
    if (!space)
        return kDRXParamErr;
    mCGColorSpaceRef = platform::Ref<ColorSpace>(space).leak();
    return kDRXNoErr;
}

OSStatus CDRXV2CGColorSpace::createDeviceRGB() { return hold(ColorSpace::deviceRGB()); }
OSStatus CDRXV2CGColorSpace::createDeviceGray() { return hold(ColorSpace::deviceGray()); }
OSStatus CDRXV2CGColorSpace::createDeviceCMYK() { return hold(ColorSpace::deviceCMYK()); }

OSStatus CDRXV2CGColorSpace::createCalibratedGrayWithWhitePoint(const double* whitePoint, const double* blackPoint, double gamma)
{
    cmsCIExyY white;
    if (!whiteChromaticity(whitePoint, white) || !validBlack(blackPoint) || !(gamma > 0) || !std::isfinite(gamma))
        return hold(nullptr);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    auto space = calibratedSpace(curve ? cmsCreateGrayProfile(&white, curve) : nullptr, platform::graphics::ColorModel::Gray, "CalibratedGray");
    // The profile keeps its own copy of the curve, so this one is freed whether or not the profile
    // was made.
    if (curve)
        cmsFreeToneCurve(curve);
    return hold(space);
}

OSStatus CDRXV2CGColorSpace::createCalibratedRGBWithWhitePoint(
    const double* whitePoint, const double* blackPoint, const double* gamma, const double* matrix)
{
    cmsCIExyY white;
    if (!whiteChromaticity(whitePoint, white) || !validBlack(blackPoint) || !gamma || !matrix)
        return hold(nullptr);
    // The matrix's columns are the X, Y and Z of the red, green and blue primaries.
    cmsCIExyYTRIPLE primaries;
    cmsCIExyY* each[3] = { &primaries.Red, &primaries.Green, &primaries.Blue };
    cmsToneCurve* curves[3] = {};
    bool valid = true;
    // Once one primary is refused, `valid` stays false and the remaining curves stay null, so
    // nothing further is built from bad numbers. The sum of X, Y and Z must be above 0 because the
    // chromaticity is a division by it.
    for (int i = 0; i < 3; ++i) {
        cmsCIEXYZ xyz { matrix[3 * i], matrix[3 * i + 1], matrix[3 * i + 2] };
        valid = valid && xyz.X + xyz.Y + xyz.Z > 0 && gamma[i] > 0 && std::isfinite(gamma[i]);
        if (valid)
            cmsXYZ2xyY(each[i], &xyz);
        curves[i] = valid ? cmsBuildGamma(nullptr, gamma[i]) : nullptr;
        valid = valid && curves[i];
    }
    auto space = valid ? calibratedSpace(cmsCreateRGBProfile(&white, &primaries, curves), platform::graphics::ColorModel::RGB, "CalibratedRGB") : nullptr;
    // Runs on success and failure alike; after a failure at the second primary, only the first
    // slot holds a curve to free.
    for (auto* curve : curves)
        if (curve)
            cmsFreeToneCurve(curve);
    return hold(space);
}

OSStatus CDRXV2CGColorSpace::createLabWithWhitePoint(
    const double* whitePoint, const double* blackPoint, const double* range)
{
    cmsCIExyY white;
    if (!whiteChromaticity(whitePoint, white) || !validBlack(blackPoint))
        return hold(nullptr);
    // Without a range a* and b* span -100 to 100, as the system takes it.
    const std::array<double, 4> ranges = range ? std::array<double, 4> { range[0], range[1], range[2], range[3] }
                                               : std::array<double, 4> { -100, 100, -100, 100 };
    // The Lab space takes the white point as X, Y and Z; the chromaticity above served only as the
    // check.
    return hold(ColorSpace::lab({ whitePoint[0], whitePoint[1], whitePoint[2] }, ranges));
}

OSStatus CDRXV2CGColorSpace::createIndexedWithColorSpace(
    CGColorSpaceRef base, std::size_t count, const unsigned char* table)
{
    if (!base || !table || count == 0 || count > kMaxIndexedColors)
        return hold(nullptr);
    const auto baseSpace = platform::Ref<ColorSpace>::retained(base);
    // The table must hold one byte per component for each colour: 256 colours over a
    // three-component base take 768 bytes.
    return hold(ColorSpace::indexed(baseSpace, count, { table, count * std::size_t(baseSpace->components()) }));
}

OSStatus CDRXV2CGColorSpace::createICCBasedWithColorComponents(
    std::size_t components, const double*, CDRXV2CGDataProvider* profile, CGColorSpaceRef)
{
    // Released here because the early returns below do not pass through `hold`.
    releaseColorSpace();
    if (!profile || !profile->isValid())
        return kDRXParamErr;
    auto opened = platform::graphics::ColorProfile::openData(profile->getDataProvider()->bytes());
    if (!opened)
        return kDRXParamErr;
    auto space = ColorSpace::withProfile(*opened);
    // The caller's component count must agree with the profile's own, so 4 given with an RGB
    // profile is refused.
    if (!space || std::size_t(space->components()) != components)
        return kDRXParamErr;
    return hold(space);
}

// Holds the base space itself rather than a new one, which is how an image's existing space gets
// wrapped.
OSStatus CDRXV2CGColorSpace::createPatternWithColorSpace(CGColorSpaceRef base)
{
    return hold(platform::Ref<ColorSpace>::retained(base));
}

OSStatus CDRXV2CGColorSpace::createWithName(std::string_view name) { return hold(ColorSpace::named(name)); }

OSStatus CDRXV2CGColorSpace::retainColorSpace()
{
    if (!mCGColorSpaceRef)
        return kDRXParamErr;
    // Adds a count beyond the one this object owns; whoever asked for it has to balance it with a
    // release.
    mCGColorSpaceRef->retain();
    return kDRXNoErr;
}

OSStatus CDRXV2CGColorSpace::releaseColorSpace()
{
    drxCGRelease(mCGColorSpaceRef);
    return kDRXNoErr;
}
