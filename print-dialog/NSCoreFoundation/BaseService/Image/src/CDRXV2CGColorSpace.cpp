#include <calderin/CDRXV2CGColorSpace.h>

#include <calderin/CDRXV2CGDataProvider.h>

#include <platform/graphics/ColorProfile.h>

using platform::graphics::ColorSpace;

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

OSStatus CDRXV2CGColorSpace::createCalibratedGrayWithWhitePoint(const double*, const double*, double)
{
    return hold(nullptr);
}

OSStatus CDRXV2CGColorSpace::createCalibratedRGBWithWhitePoint(const double*, const double*, const double*, const double*)
{
    return hold(nullptr);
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
