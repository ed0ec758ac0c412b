/*
 * Converts rows of 8-bit, three-sample pixels from one ICC profile to another through a single
 * platform transform. CreateTransform wraps the profiles of its two steps as colour spaces and
 * builds the transform, which Convert then applies to one row at a time. CreateTransform has to
 * succeed first, as Convert returns false while no transform is held. Each call to CreateTransform
 * drops the previous transform before checking its input.
 */
#include "interface/CColorSyncTransform.h"

#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/ColorSpace.h>

#include <cstring>

using platform::graphics::ColorProfile;
using platform::graphics::ColorSpace;
using platform::graphics::RenderingIntent;

namespace {

// Gives null for a null holder and for a reference that is not a ColorProfile, which
// CreateTransform reports as a parameter error.
platform::Ref<ColorSpace> spaceOf(const CColorSyncProfile* holder)
{
    auto* profile = holder ? dynamic_cast<ColorProfile*>(UPlatformRef::ObjectOf(static_cast<void*>(*holder))) : nullptr;
    if (!profile)
        return nullptr;
    // retainRef takes an additional reference, so the holder's own one is left alone when this Ref
    // goes away.
    return ColorSpace::withProfile(platform::Ref<ColorProfile>(profile, platform::retainRef));
}

// Compares contents, and null matches nothing, so a step without a tag is refused instead of
// reaching strcmp.
bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

RenderingIntent intentOf(const char* name)
{
    return same(name, kColorSyncRenderingIntentPerceptual) ? RenderingIntent::Perceptual : RenderingIntent::Default;
}

} // namespace

DriverStatus CColorSyncTransform::CreateTransform(const std::vector<ColorSyncTransformStep>& sequence, const void*)
{
    Release();
    if (sequence.size() != 2 || !same(sequence[0].transformTag, kColorSyncTransformDeviceToPCS)
        || !same(sequence[1].transformTag, kColorSyncTransformPCSToDevice))
        return kDriverParamErr;
    auto from = spaceOf(sequence[0].profile), to = spaceOf(sequence[1].profile);
    if (!from || !to)
        return kDriverParamErr;
    // The intent comes from the first step alone; anything but perceptual, null included, means
    // the default.
    auto transform = platform::graphics::ColorTransform::between(*from, *to, intentOf(sequence[0].renderingIntent));
    if (!transform)
        return kDriverParamErr;
    m_transform.emplace(std::move(*transform));
    return kDriverNoErr;
}

bool CColorSyncTransform::Convert(const unsigned char* source, unsigned width, unsigned height, unsigned sourceRowBytes,
    ColorSyncDataDepth sourceDepth, unsigned sourceLayout, unsigned char* destination, unsigned destinationRowBytes,
    ColorSyncDataDepth destinationDepth, unsigned destinationLayout, const void*) const
{
    // The widths are widened before multiplying: 1431655766 * 3 would wrap to 2 in 32 bits and let
    // a short row pass. Rows may be longer than width * 3.
    if (!m_transform || !source || !destination || sourceDepth != kColorSync8BitInteger
        || destinationDepth != kColorSync8BitInteger || sourceLayout != kColorSyncDefaultLayout
        || destinationLayout != kColorSyncDefaultLayout || std::size_t(sourceRowBytes) < std::size_t(width) * 3
        || std::size_t(destinationRowBytes) < std::size_t(width) * 3)
        return false;
    // The platform matches RGBA rows; one row at a time keeps the extra memory small.
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    for (unsigned y = 0; y < height; ++y) {
        const unsigned char* in = source + std::size_t(y) * sourceRowBytes;
        for (unsigned x = 0; x < width; ++x) {
            // Pixel 2 moves from bytes 6 to 8 of the source to bytes 8 to 10 of row, with its
            // opaque alpha in byte 11.
            std::memcpy(&row[4 * std::size_t(x)], in + 3 * std::size_t(x), 3);
            row[4 * std::size_t(x) + 3] = 255;
        }
        m_transform->apply(row);
        unsigned char* out = destination + std::size_t(y) * destinationRowBytes;
        // Drops the alpha again; padding at the end of a destination row is not written.
        for (unsigned x = 0; x < width; ++x)
            std::memcpy(out + 3 * std::size_t(x), &row[4 * std::size_t(x)], 3);
    }
    return true;
}

DriverStatus CColorSyncTransform::Release()
{
    m_transform.reset();
    return kDriverNoErr;
}
