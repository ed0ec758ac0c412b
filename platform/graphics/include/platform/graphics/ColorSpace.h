// Colour spaces of contexts and images: device grey, RGB and CMYK, named spaces, ICC-based ones, CIE Lab
// relative to a white point, and indexed spaces (a table of colours of a base space).
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/ColorProfile.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::graphics {

// Contexts draw in grey and RGB only; images may be of every model.
enum class ColorModel { Gray, RGB, CMYK, Lab, Indexed };
// The samples of one pixel in a space of the model: an indexed space's one is the colour's index.
int componentsOf(ColorModel model);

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
    // L*, a* and b* relative to `white` (its XYZ, Y 1): L* from 0 to 100, a* and b* over `range` (a* least and
    // most, then b*'s). Null for a white point whose Y is not 1 or whose X or Z is not above 0, or a range
    // that runs backwards.
    static Ref<ColorSpace> lab(const std::array<double, 3>& white, const std::array<double, 4>& range);
    // Each sample picks one of `count` colours of `base` (grey, RGB, CMYK or Lab), `table` holding each
    // colour's components as bytes, 0 to 255 spanning the component's range. Null without a base, over an
    // indexed base, for a count of 0 or above 256, or a table shorter than the colours.
    static Ref<ColorSpace> indexed(const Ref<ColorSpace>& base, std::size_t count, std::span<const std::uint8_t> table);

    ColorModel model() const { return m_model; }
    int components() const { return componentsOf(m_model); }
    const std::string& name() const { return m_name; }
    const Ref<ColorProfile>& profile() const { return m_profile; }
    // An indexed space's base, and its number of colours (0 for every other space).
    const Ref<ColorSpace>& base() const { return m_base; }
    std::size_t colorCount() const { return m_base ? m_table.size() / std::size_t(m_base->components()) : 0; }
    // The range each component's sample spans when an image gives no decode array: 0 to 1 for grey, RGB
    // and CMYK, L* 0 to 100 and a*, b* over the range for Lab, and 0 to `maxSample` for the index of an
    // indexed space; a (least, most) pair per component.
    std::vector<float> defaultDecode(std::uint32_t maxSample) const;

    // Pixels of this space's values (components() each, in the units of defaultDecode) as RGB from 0 to 1,
    // three each: Lab through its profile into sRGB, an indexed space through its table and base, CMYK
    // plainly.
    void toRGB(std::span<const float> values, std::span<float> rgb) const;
    // The space the RGB that toRGB gives stands in: sRGB for Lab, the base's for an indexed space, this one
    // for the others. A drawing matches colours from there.
    const ColorSpace& decodedSpace() const;

    ColorSpace(ColorModel model, std::string name, Ref<ColorProfile> profile = nullptr)
        : m_model(model), m_name(std::move(name)), m_profile(std::move(profile)) {}

private:
    ~ColorSpace() override;
    ColorModel m_model;
    std::string m_name;
    Ref<ColorProfile> m_profile;
    // Lab: the white point, the a* and b* range, and the transform from the profile into sRGB.
    std::array<double, 3> m_white {};
    std::array<double, 4> m_range {};
    void* m_toSRGB = nullptr; // cmsHTRANSFORM
    // Indexed: the base and its table.
    Ref<ColorSpace> m_base;
    std::vector<std::uint8_t> m_table;
};

} // namespace platform::graphics
