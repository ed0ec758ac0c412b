/*
 * Matches decoded pixels to the profile of a target space through lcms2. ColorTransform::between
 * decides whether a conversion is due and makes the lcms2 transform; the object owns that handle
 * until it is destroyed or moved from, and apply runs it over an RGBA buffer. The two models kept
 * beside the handle tell apply which pixel layout the transform was made for, so they must agree
 * with the formats given at creation.
 */
#include <platform/graphics/ColorTransform.h>

#include <lcms2.h>

#include <algorithm>

namespace platform::graphics {

namespace {

cmsUInt32Number lcmsIntent(RenderingIntent intent)
{
    switch (intent) {
    case RenderingIntent::AbsoluteColorimetric:
        return INTENT_ABSOLUTE_COLORIMETRIC;
    case RenderingIntent::Perceptual:
        return INTENT_PERCEPTUAL;
    case RenderingIntent::Saturation:
        return INTENT_SATURATION;
    case RenderingIntent::Default:
    case RenderingIntent::RelativeColorimetric:
        break;
    }
    return INTENT_RELATIVE_COLORIMETRIC;
}

// Premultiplied pixels with alpha carried through; grey sources and targets use the first channel
// of each RGBA pixel and spread the result over the three.
cmsUInt32Number lcmsFormat(ColorModel model)
{
    return model == ColorModel::Gray ? TYPE_GRAYA_8_PREMUL : TYPE_RGBA_8_PREMUL;
}

} // namespace

std::optional<ColorTransform> ColorTransform::between(const ColorSpace& from, const ColorSpace& to,
    RenderingIntent intent)
{
    // Looked-up spaces decode into the space of their values (sRGB for Lab, an indexed space's base).
    const ColorSpace& decoded = from.decodedSpace();
    const auto& source = decoded.profile();
    const auto& target = to.profile();
    if (!source || !target || source.get() == target.get())
        return std::nullopt;
    // Pixels decoded from CMYK have already lost their samples; only grey and RGB are matched.
    if (decoded.model() != ColorModel::Gray && decoded.model() != ColorModel::RGB)
        return std::nullopt;
    if (to.model() != ColorModel::Gray && to.model() != ColorModel::RGB)
        return std::nullopt;
    // Separate profile objects can hold equal bytes, which the pointer comparison above does not
    // notice.
    if (source->data() == target->data())
        return std::nullopt;
    // Without the copy-alpha flag lcms2 leaves the target's alpha bytes unwritten, and the zeroed
    // buffer in apply would make the pixels transparent.
    cmsHTRANSFORM transform = cmsCreateTransform(source->handle(), lcmsFormat(decoded.model()), target->handle(),
        lcmsFormat(to.model()), lcmsIntent(intent), cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return std::nullopt;
    return ColorTransform(transform, decoded.model(), to.model());
}

ColorTransform::ColorTransform(ColorTransform&& other) noexcept
    : m_transform(other.m_transform), m_from(other.m_from), m_to(other.m_to)
{
    // The emptied object's destructor then skips the delete, so the handle is freed once.
    other.m_transform = nullptr;
}

ColorTransform::~ColorTransform()
{
    if (m_transform)
        cmsDeleteTransform(m_transform);
}

void ColorTransform::apply(std::vector<std::uint8_t>& rgba) const
{
    // Bytes after the last whole pixel stay as they are: 10 bytes count as 2 pixels.
    const std::size_t pixels = rgba.size() / 4;
    if (pixels == 0)
        return;
    // Both sides use four bytes a pixel here, so lcms2 can write over its own input.
    if (m_from == ColorModel::RGB && m_to == ColorModel::RGB) {
        cmsDoTransform(m_transform, rgba.data(), rgba.data(), cmsUInt32Number(pixels));
        return;
    }
    const std::size_t inBytes = m_from == ColorModel::Gray ? 2 : 4;
    const std::size_t outBytes = m_to == ColorModel::Gray ? 2 : 4;
    std::vector<std::uint8_t> in(pixels * inBytes), out(pixels * outBytes);
    for (std::size_t i = 0; i < pixels; ++i) {
        if (inBytes == 2) {
            // A grey pixel 90, 90, 90, 255 goes in as 90, 255; if 120, 255 comes out for a grey
            // target, 120, 120, 120, 255 is written back.
            in[2 * i] = rgba[4 * i];
            in[2 * i + 1] = rgba[4 * i + 3];
        } else {
            std::copy_n(&rgba[4 * i], 4, &in[4 * i]);
        }
    }
    cmsDoTransform(m_transform, in.data(), out.data(), cmsUInt32Number(pixels));
    for (std::size_t i = 0; i < pixels; ++i) {
        if (outBytes == 2) {
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = out[2 * i];
            rgba[4 * i + 3] = out[2 * i + 1];
        } else {
            std::copy_n(&out[4 * i], 4, &rgba[4 * i]);
        }
    }
}

} // namespace platform::graphics
