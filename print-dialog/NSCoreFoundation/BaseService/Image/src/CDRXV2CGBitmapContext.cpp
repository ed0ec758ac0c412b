/*
 * Allocates zeroed pixel memory for a colour, grey or mask bitmap and wraps it in a drawing
 * context. The three public creators differ only in the layout they pass to `create`, which
 * replaces whatever was held before. The pixel memory is shared between this object and its
 * context, so either may go first. The getters read the live context and answer 0 or null when
 * there is none or when it is not a bitmap.
 */
#include <calderin/CDRXV2CGBitmapContext.h>

#include <calderin/CDRXV2CGColorSpace.h>

#include <new>

using platform::graphics::BitmapContext;

OSStatus CDRXV2CGBitmapContext::initializeClass_CDRXCGBitmapContext()
{
    mBufferP.reset();
    mAlphaInfo = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2CGBitmapContext::cleanUpClass_CDRXCGBitmapContext()
{
    releaseContext();
    releaseBuffer();
    return kDRXNoErr;
}

// Only ARGB and mask rows are padded up to a multiple of 16 bytes; grey rows stay tight. An ARGB
// width of 5 needs 20 bytes and gets (20 / 16 + 1) * 16 = 32, while a width of 4 is already 16 and
// stays so.
std::uint64_t CDRXV2CGBitmapContext::bytesPerRowFor(Layout layout, std::uint32_t width)
{
    std::uint64_t row = layout == Layout::ARGB ? std::uint64_t(width) * 4 : width;
    if (layout == Layout::Gray || row % 16 == 0)
        return row;
    return (row / 16 + 1) * 16;
}

OSStatus CDRXV2CGBitmapContext::create(Layout layout, std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo)
{
    return drxStatus([&] {
        releaseBuffer();
        releaseContext();
        auto space = platform::makeRef<CDRXV2CGColorSpace>();
        // A mask's samples are coverage, drawn into as grey.
        DRX_CHECK(layout == Layout::ARGB ? space->createDeviceRGB() : space->createWithName("GenericGray"));
        // Worked out in 64 bits, and used for an allocation only after the dimension and pixel
        // limits below have passed.
        const std::uint64_t rowBytes = bytesPerRowFor(layout, width);
        const std::uint64_t size = rowBytes * height;
        DRX_REQUIRE(width > 0 && height > 0, kDRXParamErr);
        DRX_REQUIRE(width <= BitmapContext::maxDimension && height <= BitmapContext::maxDimension
                && std::uint64_t(width) * height <= platform::graphics::Image::maxPixels,
            kDRXMemFullErr);
        // The trailing parentheses zero the memory, so a new bitmap holds no leftover bytes;
        // nothrow turns a failed allocation into a null that the next line reports as a status.
        std::shared_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]());
        DRX_REQUIRE(buffer, kDRXMemFullErr);
        mBufferP = buffer;
        // A mask is drawn through a context without alpha, yet `mAlphaInfo` below records it as
        // alpha only.
        const CGImageAlphaInfo contextAlpha = layout == Layout::Mask ? kCGImageAlphaNone : alphaInfo;
        // The release callback captures its own share of the buffer, so the pixels stay valid for
        // the context even after `releaseBuffer`.
        auto context = BitmapContext::create(buffer.get(), width, height, 8, std::uint32_t(rowBytes),
            platform::Ref<platform::graphics::ColorSpace>::retained(space->getCGColorSpace()), contextAlpha,
            [buffer](std::uint8_t*) mutable { buffer.reset(); });
        DRX_REQUIRE(context.hasValue(), kDRXParamErr);
        // The raw member takes over this reference; `releaseContext` gives it back.
        mCGContextRef = platform::Ref<platform::graphics::Context>(*context).leak();
        mAlphaInfo = layout == Layout::Mask ? kCGImageAlphaOnly : alphaInfo;
    });
}

OSStatus CDRXV2CGBitmapContext::createARGBWithWidth(std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo)
{
    return create(Layout::ARGB, width, height, alphaInfo);
}

OSStatus CDRXV2CGBitmapContext::createGrayWithWidth(std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo)
{
    return create(Layout::Gray, width, height, alphaInfo);
}

OSStatus CDRXV2CGBitmapContext::createMaskWithWidth(std::uint32_t width, std::uint32_t height)
{
    return create(Layout::Mask, width, height, kCGImageAlphaOnly);
}

OSStatus CDRXV2CGBitmapContext::releaseBuffer()
{
    mBufferP.reset();
    return kDRXNoErr;
}

// The inherited member can hold any kind of context, so the kind is tested before the downcast.
BitmapContext* CDRXV2CGBitmapContext::getBitmapContext() const
{
    return mCGContextRef && mCGContextRef->kind() == platform::graphics::Context::Kind::Bitmap
        ? static_cast<BitmapContext*>(mCGContextRef)
        : nullptr;
}

std::uint32_t CDRXV2CGBitmapContext::getBitsPerComponent() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->bitsPerComponent() : 0;
}

std::uint32_t CDRXV2CGBitmapContext::getBitsPerPixel() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->bitsPerPixel() : 0;
}

std::uint32_t CDRXV2CGBitmapContext::getBytesPerRow() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->bytesPerRow() : 0;
}

CGColorSpaceRef CDRXV2CGBitmapContext::GetColorSpace() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->colorSpace().get() : nullptr;
}

std::uint32_t CDRXV2CGBitmapContext::getHeight() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->height() : 0;
}

std::uint32_t CDRXV2CGBitmapContext::getWidth() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->width() : 0;
}

std::uint8_t* CDRXV2CGBitmapContext::getData() const
{
    auto* bitmap = getBitmapContext();
    return bitmap ? bitmap->data() : nullptr;
}

// Counts row padding too: an ARGB bitmap of 5 by 3 gives 32 * 3 = 96 bytes.
std::uint64_t CDRXV2CGBitmapContext::getSize() const { return std::uint64_t(getBytesPerRow()) * getHeight(); }

CGRect CDRXV2CGBitmapContext::getBounds() const { return { 0, 0, float(getWidth()), float(getHeight()) }; }

OSStatus CDRXV2CGBitmapContext::getBounds(CGRect* outRect) const
{
    if (!outRect)
        return kDRXParamErr;
    *outRect = getBounds();
    return kDRXNoErr;
}
