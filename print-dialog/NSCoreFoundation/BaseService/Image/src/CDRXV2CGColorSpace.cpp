#include <calderin/CDRXV2CGColorSpace.h>

#include <calderin/CDRXV2CGDataProvider.h>

#include <platform/graphics/ColorProfile.h>

#include <lcms2.h>

#include <cmath>
#include <vector>

using platform::graphics::ColorSpace;

namespace {

// A calibrated space is an ICC profile made from its numbers: what the graphics layer matches with.
platform::Ref<ColorSpace> calibratedSpace(cmsHPROFILE profile, platform::graphics::ColorModel model, const char* name)
{
    if (!profile)
        return nullptr;
    cmsUInt32Number size = 0;
    std::vector<std::uint8_t> bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    auto opened = platform::graphics::ColorProfile::openData(bytes);
    if (bytes.empty() || !opened)
        return nullptr;
    return platform::makeRef<ColorSpace>(model, name, *opened);
}

// A white point as the system takes it: X and Z above 0 and Y exactly 1; its chromaticity.
bool whiteChromaticity(const double white[3], cmsCIExyY& out)
{
    if (!white || !(white[0] > 0) || white[1] != 1 || !(white[2] > 0))
        return false;
    cmsCIEXYZ xyz { white[0], white[1], white[2] };
    cmsXYZ2xyY(&out, &xyz);
    return true;
}

bool validBlack(const double black[3])
{
    return !black || (black[0] >= 0 && black[1] >= 0 && black[2] >= 0);
}

} // namespace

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
    for (int i = 0; i < 3; ++i) {
        cmsCIEXYZ xyz { matrix[3 * i], matrix[3 * i + 1], matrix[3 * i + 2] };
        valid = valid && xyz.X + xyz.Y + xyz.Z > 0 && gamma[i] > 0 && std::isfinite(gamma[i]);
        if (valid)
            cmsXYZ2xyY(each[i], &xyz);
        curves[i] = valid ? cmsBuildGamma(nullptr, gamma[i]) : nullptr;
        valid = valid && curves[i];
    }
    auto space = valid ? calibratedSpace(cmsCreateRGBProfile(&white, &primaries, curves), platform::graphics::ColorModel::RGB, "CalibratedRGB") : nullptr;
    for (auto* curve : curves)
        if (curve)
            cmsFreeToneCurve(curve);
    return hold(space);
}

OSStatus CDRXV2CGColorSpace::createLabWithWhitePoint(const double*, const double*, const double*) { return hold(nullptr); }

OSStatus CDRXV2CGColorSpace::createIndexedWithColorSpace(CGColorSpaceRef, std::size_t, const unsigned char*)
{
    return hold(nullptr);
}

OSStatus CDRXV2CGColorSpace::createICCBasedWithColorComponents(
    std::size_t components, const double*, CDRXV2CGDataProvider* profile, CGColorSpaceRef)
{
    releaseColorSpace();
    if (!profile || !profile->isValid())
        return kDRXParamErr;
    auto opened = platform::graphics::ColorProfile::openData(profile->getDataProvider()->bytes());
    if (!opened)
        return kDRXParamErr;
    auto space = ColorSpace::withProfile(*opened);
    if (!space || std::size_t(space->components()) != components)
        return kDRXParamErr;
    return hold(space);
}

OSStatus CDRXV2CGColorSpace::createPatternWithColorSpace(CGColorSpaceRef base)
{
    return hold(platform::Ref<ColorSpace>::retained(base));
}

OSStatus CDRXV2CGColorSpace::createWithName(std::string_view name) { return hold(ColorSpace::named(name)); }

OSStatus CDRXV2CGColorSpace::retainColorSpace()
{
    if (!mCGColorSpaceRef)
        return kDRXParamErr;
    mCGColorSpaceRef->retain();
    return kDRXNoErr;
}

OSStatus CDRXV2CGColorSpace::releaseColorSpace()
{
    drxCGRelease(mCGColorSpaceRef);
    return kDRXNoErr;
}
