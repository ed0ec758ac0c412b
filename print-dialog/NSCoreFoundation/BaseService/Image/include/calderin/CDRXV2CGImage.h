// An image held by reference: over a data provider's pixels, over a bitmap wrapper's memory, a copy of
// a bitmap's current pixels, or decoded from PNG or JPEG data. Every creation releases the held image
// first and answers -50 when none is made. Main thread only.
#pragma once

#include <calderin/CDRXV2CGTypes.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstddef>
#include <cstdint>

class CDRXV2CGBitmapContext;
class CDRXV2CGColorSpace;
class CDRXV2CGDataProvider;

class CDRXV2CGImage : public platform::Object {
public:
    enum DataKind : std::uint32_t { kPNGData = 0, kJPEGData = 1 };

    CDRXV2CGImage() = default;
    ~CDRXV2CGImage() override { releaseImage(); }

    // `decodeInfo` holds two values per component (none: the default decode).
    OSStatus createWithWidth(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerComponent,
        std::uint32_t bitsPerPixel, std::uint32_t bytesPerRow, CGColorSpaceRef colorSpace, CGImageAlphaInfo alphaInfo,
        CDRXV2CGDataProvider* dataProvider, bool isMask, const double* decodeInfo, bool isShouldInterpolate,
        CGColorRenderingIntent renderingIntent);
    // An image reading the bitmap's own memory (shared with it, so it outlives a re-created bitmap).
    OSStatus createWithBitmapContext(CDRXV2CGBitmapContext* bitmap, bool isMask, const double* decodeInfo,
        bool isShouldInterpolate, CGColorRenderingIntent renderingIntent);
    // Kind 0 PNG, 1 JPEG, others -50. Data that is broken, empty, of an impossible size for its
    // length or beyond the graphics layer's limits gives -50 and no image.
    OSStatus createWithDataProvider(std::uint32_t kind, CDRXV2CGDataProvider* dataProvider, const double* decodeInfo,
        bool isShouldInterpolate, CGColorRenderingIntent renderingIntent);
    // 10.4 and later: a copy of the bitmap context's current pixels.
    OSStatus createWithBitmapContext(CGContextRef bitmapContext);

    std::uint32_t getWidth() const { return mCGImageRef ? mCGImageRef->width() : 0; }
    std::uint32_t getHeight() const { return mCGImageRef ? mCGImageRef->height() : 0; }
    std::uint32_t getBitsPerComponent() const { return mCGImageRef ? mCGImageRef->bitsPerComponent() : 0; }
    std::uint32_t getBitsPerPixel() const { return mCGImageRef ? mCGImageRef->bitsPerPixel() : 0; }
    std::uint32_t getBytesPerRow() const { return mCGImageRef ? mCGImageRef->bytesPerRow() : 0; }
    CGImageAlphaInfo getAlphaInfo() const { return mCGImageRef ? CGImageAlphaInfo(mCGImageRef->alphaInfo()) : 0; }
    OSStatus getBounds(CGRect* outRect) const;
    OSStatus getSize(CGSize* outSize) const;
    // A new colour space wrapper holding a pattern space over the image's space.
    OSStatus getColorSpace(platform::Ref<CDRXV2CGColorSpace>& outColorSpace) const;

    CGImageRef getCGImage() const { return mCGImageRef; }
    bool isValid() const { return mCGImageRef != nullptr; }
    OSStatus retainImage();
    OSStatus releaseImage();
    std::size_t getRetainCount() const { return mCGImageRef ? mCGImageRef->retainCount() : 0; }

private:
    OSStatus hold(platform::Expected<platform::Ref<platform::graphics::Image>> image);

    CGImageRef mCGImageRef = nullptr;
};
