// A bitmap context over pixel memory of its own, in one of three layouts: ARGB (device RGB, rows of
// width x 4 bytes rounded up to 16), grey (generic grey, rows of exactly the width) and mask (one
// byte per pixel, rows rounded up to 16). Sizes are reckoned in 64 bits and a bitmap beyond the
// graphics layer's limits is refused before anything is allocated. The memory is shared with the
// context and with every provider or image made over it, so it lives as long as the last of them:
// re-creating or releasing the buffer never pulls it from under an image. Main thread only.
#pragma once

#include <calderin/CDRXV2CGContext.h>

#include <cstdint>
#include <memory>

class CDRXV2CGBitmapContext : public CDRXV2CGContext {
public:
    enum class Layout { ARGB, Gray, Mask };

    CDRXV2CGBitmapContext() { initializeClass_CDRXCGBitmapContext(); }
    ~CDRXV2CGBitmapContext() override { cleanUpClass_CDRXCGBitmapContext(); }

    // Row length of a layout at a width, in 64 bits: ARGB and mask rows are rounded up to 16 bytes.
    static std::uint64_t bytesPerRowFor(Layout layout, std::uint32_t width);

    OSStatus createARGBWithWidth(std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo);
    OSStatus createGrayWithWidth(std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo);
    OSStatus createMaskWithWidth(std::uint32_t width, std::uint32_t height);
    OSStatus releaseBuffer();

    CGImageAlphaInfo getAlphaInfo() const { return mAlphaInfo; }
    std::uint32_t getBitsPerComponent() const;
    std::uint32_t getBitsPerPixel() const;
    std::uint32_t getBytesPerRow() const;
    CGColorSpaceRef GetColorSpace() const;
    std::uint32_t getHeight() const;
    std::uint32_t getWidth() const;
    std::uint8_t* getData() const;
    // Row length x height.
    std::uint64_t getSize() const;
    CGRect getBounds() const;
    OSStatus getBounds(CGRect* outRect) const;

    // The pixel memory as shared with its other holders.
    std::shared_ptr<std::uint8_t[]> getSharedBuffer() const { return mBufferP; }
    platform::graphics::BitmapContext* getBitmapContext() const;

protected:
    OSStatus initializeClass_CDRXCGBitmapContext();
    OSStatus cleanUpClass_CDRXCGBitmapContext();
    OSStatus create(Layout layout, std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo);

    std::shared_ptr<std::uint8_t[]> mBufferP;
    CGImageAlphaInfo mAlphaInfo = 0;
};
