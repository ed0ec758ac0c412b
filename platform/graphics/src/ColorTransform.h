// Colour matching of decoded image pixels into the colour space of the context they are drawn into.
#pragma once

#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/Image.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {

class ColorTransform {
public:
    // Nothing when no matching is due: either space lacks a profile (device spaces draw their values as
    // they are), both carry the same profile, or lcms2 cannot join the two.
    static std::optional<ColorTransform> between(const ColorSpace& from, const ColorSpace& to, RenderingIntent intent);

    ColorTransform(ColorTransform&& other) noexcept;
    ColorTransform& operator=(ColorTransform&&) = delete;
    ~ColorTransform();

    // Converts premultiplied 8-bit RGBA pixels (as Image::toPremultipliedRGBA gives them) in place.
    void apply(std::vector<std::uint8_t>& rgba) const;

private:
    ColorTransform(void* transform, ColorModel from, ColorModel to) : m_transform(transform), m_from(from), m_to(to) {}
    void* m_transform; // cmsHTRANSFORM
    ColorModel m_from, m_to;
};

} // namespace platform::graphics
