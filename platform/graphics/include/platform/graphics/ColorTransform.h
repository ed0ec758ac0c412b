// Colour matching of decoded image pixels between two profiled colour spaces (into the space of the
// context they are drawn into, or into a working space the photo passes expect).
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
