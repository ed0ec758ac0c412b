// Colour spaces of contexts and images: device grey, RGB and CMYK, named spaces and ICC-based ones.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/ColorProfile.h>

#include <string>
#include <string_view>

namespace platform::graphics {

enum class ColorModel { Gray, RGB, CMYK };

class ColorSpace final : public Object {
public:
    static Ref<ColorSpace> deviceRGB();
    static Ref<ColorSpace> deviceGray();
    static Ref<ColorSpace> deviceCMYK();
    // Names: "sRGB", "AdobeRGB1998", "GenericRGB", "GenericGray", "GenericGrayGamma2_2", "GenericCMYK", "LinearGray",
    // "LinearSRGB". An unknown name gives null.
    static Ref<ColorSpace> named(std::string_view name);
    // A space of the profile's colour model; null for a profile of another model (Lab, named colours ...).
    static Ref<ColorSpace> withProfile(const Ref<ColorProfile>& profile);

    ColorModel model() const { return m_model; }
    int components() const { return m_model == ColorModel::Gray ? 1 : m_model == ColorModel::RGB ? 3 : 4; }
    const std::string& name() const { return m_name; }
    const Ref<ColorProfile>& profile() const { return m_profile; }

    ColorSpace(ColorModel model, std::string name, Ref<ColorProfile> profile = nullptr)
        : m_model(model), m_name(std::move(name)), m_profile(std::move(profile)) {}

private:
    ~ColorSpace() override = default;
    ColorModel m_model;
    std::string m_name;
    Ref<ColorProfile> m_profile;
};

} // namespace platform::graphics
