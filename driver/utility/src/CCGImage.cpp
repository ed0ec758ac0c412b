/*
 * Builds platform images from raw samples, a bitmap context, encoded PNG or JPEG data, or another
 * image with a new colour space, mask or crop. The creating methods start with Release() and pass
 * their result through Store(), so a failed call leaves the object empty. Those that take a source
 * image release before reading it, so the source must be a different object.
 */
#include <driver/utility/CCGImage.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

#include <vector>

using platform::graphics::Image;

namespace {

// Reads two floats per component, so the caller's array must be that long: 3 components need 6
// floats. Null gives an empty vector.
std::vector<float> decodeOf(const float* decode, int components)
{
    if (!decode)
        return {};
    return std::vector<float>(decode, decode + 2 * components);
}

// A value outside 0 to 4 falls back to Default, so it does not make image creation fail.
platform::graphics::RenderingIntent intentOf(std::int32_t intent)
{
    if (intent < 0 || intent > 4)
        return platform::graphics::RenderingIntent::Default;
    return static_cast<platform::graphics::RenderingIntent>(intent);
}

} // namespace

CCGImage::operator Image*() const { return graphicsOf<Image>(m_ref); }

// leak() hands the image's reference over to this object, which gives it back on release.
DriverStatus CCGImage::Store(platform::Expected<platform::Ref<Image>> image)
{
    if (!image)
        return kDriverParamErr;
    SetTypeRef(image->leak());
    return kDriverNoErr;
}

DriverStatus CCGImage::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bpc, std::uint32_t bpp,
    std::uint32_t bytesPerRow, const CCGColorSpace* space, std::uint32_t alphaInfo, const CCGDataProvider& provider,
    unsigned char isMask, const float* decode, unsigned char interpolate, std::int32_t intent)
{
    Release();
    auto dataProvider = platform::Ref<platform::graphics::DataProvider>::retained(provider);
    // A mask has one component, so two decode values are read; space, bpp, alphaInfo and intent
    // play no part.
    if (isMask)
        return Store(Image::createMask(width, height, bpc, bytesPerRow, dataProvider, decodeOf(decode, 1), interpolate));
    auto colorSpace = space ? platform::Ref<platform::graphics::ColorSpace>::retained(*space) : nullptr;
    // Without a colour space one component is assumed, which decides how much of decode is read.
    int components = colorSpace ? colorSpace->components() : 1;
    return Store(Image::create({width, height, bpc, bpp, bytesPerRow, alphaInfo}, colorSpace, dataProvider,
        decodeOf(decode, components), interpolate, intentOf(intent)));
}

// Takes layout and colour space from the bitmap itself. m_provider retains the bitmap context, so
// the caller may release the bitmap while the image lives.
DriverStatus CCGImage::Create(const CCGBitmapContext& bitmap, unsigned char isMask, const float* decode,
    unsigned char interpolate, std::int32_t intent)
{
    Release();
    platform::graphics::BitmapContext* context = bitmap.GetBitmap();
    if (!context)
        return kDriverParamErr;
    DriverStatus status = m_provider.CreateWithBitmapContext(bitmap);
    if (status != kDriverNoErr)
        return status;
    auto dataProvider = platform::Ref<platform::graphics::DataProvider>::retained(m_provider);
    if (isMask)
        return Store(Image::createMask(context->width(), context->height(), context->bitsPerComponent(),
            context->bytesPerRow(), dataProvider, decodeOf(decode, 1), interpolate));
    return Store(Image::create({context->width(), context->height(), context->bitsPerComponent(), context->bitsPerPixel(),
                                   context->bytesPerRow(), context->bitmapInfo()},
        context->colorSpace(), dataProvider, decodeOf(decode, context->colorSpace()->components()), interpolate,
        intentOf(intent)));
}

DriverStatus CCGImage::CreateWithColorSpace(const CCGImage& image, const CCGColorSpace& space)
{
    Release();
    if (!UEnv::IsAboveOSVersion(kOSVersion10_3))
        return kDriverParamErr;
    return Store(Image::withColorSpace(platform::Ref<Image>::retained(image),
        platform::Ref<platform::graphics::ColorSpace>::retained(space)));
}

DriverStatus CCGImage::CreateWithMask(const CCGImage& image, const CCGImage& mask)
{
    Release();
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4))
        return kDriverParamErr;
    return Store(Image::withMask(platform::Ref<Image>::retained(image), platform::Ref<Image>::retained(mask)));
}

DriverStatus CCGImage::CreateWithMaskingColor(const CCGImage& image, const float* components)
{
    Release();
    Image* source = image;
    // The source needs a colour space because its component count decides how many floats are
    // read: with 3 components the array must hold 6.
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !source || !components || !source->colorSpace())
        return kDriverParamErr;
    std::vector<float> ranges(components, components + 2 * source->colorSpace()->components());
    return Store(Image::withMaskingColor(platform::Ref<Image>::retained(source), ranges));
}

DriverStatus CCGImage::CreateWithImageInRect(const CCGImage& image, const platform::graphics::Rect& rect)
{
    Release();
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4))
        return kDriverParamErr;
    return Store(Image::withImageInRect(platform::Ref<Image>::retained(image), rect));
}

// The last three arguments are ignored. kind picks the decoder, and a value other than kImagePNG
// or kImageJPEG fails after the old image is gone.
DriverStatus CCGImage::CreateWithDataProvider(std::int32_t kind, const CCGDataProvider& provider, const float*,
    unsigned char, std::int32_t)
{
    Release();
    auto dataProvider = platform::Ref<platform::graphics::DataProvider>::retained(provider);
    if (!dataProvider)
        return kDriverParamErr;
    if (kind == kImagePNG)
        return Store(Image::decodePNG(dataProvider));
    if (kind == kImageJPEG)
        return Store(Image::decodeJPEG(dataProvider));
    return kDriverParamErr;
}

// Accepts the general context type, but fails unless graphicsOf() finds a bitmap context behind
// the handle.
DriverStatus CCGImage::CreateWithBitmapContext(const CCGContext& context)
{
    Release();
    auto* bitmap = graphicsOf<platform::graphics::BitmapContext>(context.GetTypeRef());
    if (!UEnv::IsAboveOSVersion(kOSVersion10_4) || !bitmap)
        return kDriverParamErr;
    return Store(bitmap->makeImage());
}

// The getters give 0 for an empty object, so a width of 0 can mean that there is no image.
std::uint32_t CCGImage::GetWidth() const { return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->width() : 0; }
std::uint32_t CCGImage::GetHeight() const { return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->height() : 0; }
std::uint32_t CCGImage::GetBytesPerRow() const { return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->bytesPerRow() : 0; }
std::uint32_t CCGImage::GetBitsPerPixel() const { return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->bitsPerPixel() : 0; }
std::uint32_t CCGImage::GetBitsPerComponent() const
{
    return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->bitsPerComponent() : 0;
}
std::uint32_t CCGImage::GetAlphaInfo() const { return static_cast<Image*>(*this) ? static_cast<Image*>(*this)->bitmapInfo() : 0; }
