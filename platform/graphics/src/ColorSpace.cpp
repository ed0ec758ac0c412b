#include <platform/graphics/ColorSpace.h>

#include <lcms2.h>

namespace platform::graphics {

Ref<ColorSpace> ColorSpace::deviceRGB() { return makeRef<ColorSpace>(ColorModel::RGB, "DeviceRGB"); }
Ref<ColorSpace> ColorSpace::deviceGray() { return makeRef<ColorSpace>(ColorModel::Gray, "DeviceGray"); }
Ref<ColorSpace> ColorSpace::deviceCMYK() { return makeRef<ColorSpace>(ColorModel::CMYK, "DeviceCMYK"); }

Ref<ColorSpace> ColorSpace::named(std::string_view name)
{
    if (name == "sRGB")
        return makeRef<ColorSpace>(ColorModel::RGB, std::string(name), ColorProfile::sRGB());
    if (name == "AdobeRGB1998") {
        auto profile = ColorProfile::adobeRGB1998();
        return profile ? makeRef<ColorSpace>(ColorModel::RGB, std::string(name), std::move(profile)) : nullptr;
    }
    if (name == "GenericRGB" || name == "LinearSRGB")
        return makeRef<ColorSpace>(ColorModel::RGB, std::string(name));
    if (name == "GenericGray" || name == "GenericGrayGamma2_2" || name == "LinearGray")
        return makeRef<ColorSpace>(ColorModel::Gray, std::string(name));
    if (name == "GenericCMYK")
        return makeRef<ColorSpace>(ColorModel::CMYK, std::string(name));
    return nullptr;
}

Ref<ColorSpace> ColorSpace::withProfile(const Ref<ColorProfile>& profile)
{
    if (!profile)
        return nullptr;
    switch (profile->colorSpaceSignature()) {
    case cmsSigRgbData:
        return makeRef<ColorSpace>(ColorModel::RGB, "ICCBased", profile);
    case cmsSigGrayData:
        return makeRef<ColorSpace>(ColorModel::Gray, "ICCBased", profile);
    case cmsSigCmykData:
        return makeRef<ColorSpace>(ColorModel::CMYK, "ICCBased", profile);
    default:
        return nullptr;
    }
}

} // namespace platform::graphics
