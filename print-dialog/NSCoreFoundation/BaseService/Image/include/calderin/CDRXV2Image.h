// An ARGB bitmap picture over a bitmap image wrapper: made at a size, it hands out its pixels,
// geometry, context and image in the forms the previews need. Main thread only.
#pragma once

#include <calderin/CDRXV2CGBitmapImage.h>

#include <cstdint>

struct DRXShortRect {
    std::int16_t top, left, bottom, right;
};

class CDRXV2Image : public platform::Object {
public:
    // Kinds of getImage(): the bitmap wrapper, its image wrapper, its context reference, its image
    // reference remade from the current pixels.
    enum ImageKind : std::uint32_t { kBitmapImage = 2, kCGImage = 3, kCGContextRef = 4, kCGImageRef = 5 };

    CDRXV2Image() { initializeClass_CDRXImage(); }
    ~CDRXV2Image() override { cleanUpClass_CDRXImage(); }

    OSStatus createImageWithCGSize(const CGSize* size, CGImageAlphaInfo alphaInfo);
    OSStatus createImageWithRect(const DRXShortRect* rect, CGImageAlphaInfo alphaInfo);
    // Kind 2: CDRXV2CGBitmapImage*; 3: CDRXV2CGImage*; 4: CGContextRef; 5: CGImageRef. Other kinds -50.
    OSStatus getImage(std::uint32_t kind, void** outImage);

    std::uint8_t* getPixelData() const { return mCGBitmapImageP ? mCGBitmapImageP->getData() : nullptr; }
    double getWidth() const { return mCGBitmapImageP ? mCGBitmapImageP->getWidth() : 0; }
    double getHeight() const { return mCGBitmapImageP ? mCGBitmapImageP->getHeight() : 0; }
    std::uint32_t getBitsPerPixel() const { return mCGBitmapImageP ? mCGBitmapImageP->getBitsPerPixel() : 0; }
    std::uint32_t getBytesPerRow() const { return mCGBitmapImageP ? mCGBitmapImageP->getBytesPerRow() : 0; }
    bool isValid() const { return mCGBitmapImageP && mCGBitmapImageP->isValid(); }
    CDRXV2CGBitmapImage* getCGBitmapContext() const { return mCGBitmapImageP.get(); }
    CGContextRef getCGContextRef() const { return mCGBitmapImageP ? mCGBitmapImageP->getCGContext() : nullptr; }
    CDRXV2CGImage* getCGImage() const { return mCGBitmapImageP ? mCGBitmapImageP->getCGImage() : nullptr; }
    CGImageRef getCGImageRef() const { return mCGBitmapImageP ? mCGBitmapImageP->getCGImageRef() : nullptr; }

protected:
    OSStatus initializeClass_CDRXImage();
    OSStatus cleanUpClass_CDRXImage();

private:
    platform::Ref<CDRXV2CGBitmapImage> mCGBitmapImageP;
};
