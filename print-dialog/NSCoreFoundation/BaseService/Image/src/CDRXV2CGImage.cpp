/*
 * Makes images from raw pixels, from bitmap contexts and from PNG or JPEG data, and holds one at a
 * time. The creators release the old image before checking their arguments, so a failed call does
 * not keep it. The route from a wrapped bitmap goes through a data provider that shares the
 * bitmap's pixels and then through `createWithWidth`; a raw context makes its image itself.
 */
#include <calderin/CDRXV2CGImage.h>

#include <calderin/CDRXV2CGBitmapContext.h>
#include <calderin/CDRXV2CGColorSpace.h>
#include <calderin/CDRXV2CGDataProvider.h>
#include <calderin/UDRXV2Env.h>

#include <vector>

using platform::graphics::Image;

namespace {

// The caller's array must hold at least `values` numbers, a low and high pair per component: 2 for
// a mask, 6 for RGB. A null pointer gives an empty array.
std::vector<float> decodeArray(const double* decodeInfo, std::size_t values)
{
    if (!decodeInfo)
        return {};
    return std::vector<float>(decodeInfo, decodeInfo + values);
}

} // namespace

// Refuses both a reported error and an empty reference. It does not release an earlier image; the
// creators have done so.
OSStatus CDRXV2CGImage::hold(platform::Expected<platform::Ref<Image>> image)
{
    if (!image || !*image)
        return kDRXParamErr;
    mCGImageRef = image->leak();
    return kDRXNoErr;
}

OSStatus CDRXV2CGImage::createWithWidth(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerComponent,
    std::uint32_t bitsPerPixel, std::uint32_t bytesPerRow, CGColorSpaceRef colorSpace, CGImageAlphaInfo alphaInfo,
    CDRXV2CGDataProvider* dataProvider, bool isMask, const double* decodeInfo, bool isShouldInterpolate,
    CGColorRenderingIntent renderingIntent)
{
    releaseImage();
    if (!dataProvider || !dataProvider->isValid())
        return kDRXParamErr;
    auto provider = platform::Ref<platform::graphics::DataProvider>::retained(dataProvider->getDataProvider());
    // Masks leave before the colour space test, so they may come without one; bits per pixel,
    // alpha and intent are not used for them.
    if (isMask)
        return hold(Image::createMask(
            width, height, bitsPerComponent, bytesPerRow, provider, decodeArray(decodeInfo, 2), isShouldInterpolate));
    if (!colorSpace)
        return kDRXParamErr;
    platform::graphics::ImageLayout layout { width, height, bitsPerComponent, bitsPerPixel, bytesPerRow, alphaInfo };
    // Intents outside 0 to 4 fall back to the default instead of being cast to a value the enum
    // may not have: both -1 and 7 give Default.
    auto intent = renderingIntent >= 0 && renderingIntent <= 4 ? platform::graphics::RenderingIntent(renderingIntent)
                                                               : platform::graphics::RenderingIntent::Default;
    return hold(Image::create(layout, platform::Ref<platform::graphics::ColorSpace>::retained(colorSpace), provider,
        decodeArray(decodeInfo, 2 * std::size_t(colorSpace->components())), isShouldInterpolate, intent));
}

OSStatus CDRXV2CGImage::createWithBitmapContext(CDRXV2CGBitmapContext* bitmap, bool isMask, const double* decodeInfo,
    bool isShouldInterpolate, CGColorRenderingIntent renderingIntent)
{
    releaseImage();
    return drxStatus([&] {
        DRX_REQUIRE(bitmap && bitmap->isValid(), kDRXParamErr);
        // This wrapper lasts only for the call; `createWithWidth` takes its own reference to the
        // provider inside it.
        auto provider = platform::makeRef<CDRXV2CGDataProvider>();
        DRX_CHECK(provider->createWithBitmapContext(bitmap));
        // `GetColorSpace` gives a borrowed pointer, which `createWithWidth` retains for the image.
        DRX_CHECK(createWithWidth(bitmap->getWidth(), bitmap->getHeight(), bitmap->getBitsPerComponent(),
            bitmap->getBitsPerPixel(), bitmap->getBytesPerRow(), bitmap->GetColorSpace(), bitmap->getAlphaInfo(),
            provider.get(), isMask, decodeInfo, isShouldInterpolate, renderingIntent));
    });
}

OSStatus CDRXV2CGImage::createWithDataProvider(std::uint32_t kind, CDRXV2CGDataProvider* dataProvider,
    const double* decodeInfo, bool isShouldInterpolate, CGColorRenderingIntent renderingIntent)
{
    releaseImage();
    // The kind is settled here, so the choice below can treat anything that is not PNG as JPEG.
    if (!dataProvider || !dataProvider->isValid() || (kind != kPNGData && kind != kJPEGData))
        return kDRXParamErr;
    auto provider = platform::Ref<platform::graphics::DataProvider>::retained(dataProvider->getDataProvider());
    auto decoded = kind == kPNGData ? Image::decodePNG(provider) : Image::decodeJPEG(provider);
    if (!decoded)
        return kDRXParamErr;
    // Refers into `decoded`, which must stay alive until the new image is built. The layout,
    // colour space and provider are reused as they are; without a colour space the decode count is
    // 0, which gives an empty array.
    const auto& image = **decoded;
    // Decoded images carry the default decode; the caller's values and flags are applied to a copy.
    return hold(Image::create(image.layout(), image.colorSpace(), image.provider(),
        decodeArray(decodeInfo, image.colorSpace() ? 2 * std::size_t(image.colorSpace()->components()) : 0),
        isShouldInterpolate,
        renderingIntent >= 0 && renderingIntent <= 4 ? platform::graphics::RenderingIntent(renderingIntent)
                                                     : platform::graphics::RenderingIntent::Default));
}

OSStatus CDRXV2CGImage::createWithBitmapContext(CGContextRef bitmapContext)
{
    releaseImage();
    // The kind test guards the downcast below, as the argument may be any sort of context.
    if (!UDRXV2Env::isAboveOSVersion(0x1040) || !bitmapContext
        || bitmapContext->kind() != platform::graphics::Context::Kind::Bitmap)
        return kDRXParamErr;
    return hold(static_cast<platform::graphics::BitmapContext*>(bitmapContext)->makeImage());
}

OSStatus CDRXV2CGImage::getBounds(CGRect* outRect) const
{
    if (!outRect)
        return kDRXParamErr;
    *outRect = { 0, 0, float(getWidth()), float(getHeight()) };
    return kDRXNoErr;
}

OSStatus CDRXV2CGImage::getSize(CGSize* outSize) const
{
    if (!outSize)
        return kDRXParamErr;
    *outSize = { float(getWidth()), float(getHeight()) };
    return kDRXNoErr;
}

OSStatus CDRXV2CGImage::getColorSpace(platform::Ref<CDRXV2CGColorSpace>& outColorSpace) const
{
    return drxStatus([&] {
        auto space = platform::makeRef<CDRXV2CGColorSpace>();
        DRX_REQUIRE(space, kDRXMemFullErr);
        DRX_REQUIRE(mCGImageRef, kDRXParamErr);
        // Wraps the image's own space rather than building a pattern space.
        DRX_CHECK(space->createPatternWithColorSpace(mCGImageRef->colorSpace().get()));
        // Assigned last, so the caller's reference is unchanged after a failure.
        outColorSpace = space;
    });
}

OSStatus CDRXV2CGImage::retainImage()
{
    if (!mCGImageRef)
        return kDRXParamErr;
    mCGImageRef->retain();
    return kDRXNoErr;
}

OSStatus CDRXV2CGImage::releaseImage()
{
    drxCGRelease(mCGImageRef);
    return kDRXNoErr;
}
