// An ARGB or mask bitmap that also hands out an image of its pixels. The image reads the bitmap's
// memory, which it shares, so re-creating the bitmap leaves an image made before it intact.
#pragma once

#include <calderin/CDRXV2CGBitmapContext.h>
#include <calderin/CDRXV2CGImage.h>

class CDRXV2CGBitmapImage : public CDRXV2CGBitmapContext {
public:
    CDRXV2CGBitmapImage() { initializeClass_CDRXCGBitmapImage(); }
    ~CDRXV2CGBitmapImage() override { cleanUpClass_CDRXCGBitmapImage(); }

    OSStatus createARGBImageWithWidth(std::uint32_t width, std::uint32_t height, CGImageAlphaInfo alphaInfo, bool isMask,
        const double* decodeInfo, bool isShouldInterpolate, CGColorRenderingIntent renderingIntent);
    OSStatus createMaskImageWithWidth(
        std::uint32_t width, std::uint32_t height, const double* decodeInfo, bool isShouldInterpolate);
    // Remakes the image from the current pixels; nothing without an image wrapper.
    OSStatus updateCGImage();
    CDRXV2CGImage* getCGImage() const { return mCGImageP.get(); }
    CGImageRef getCGImageRef() const { return mCGImageP ? mCGImageP->getCGImage() : nullptr; }

protected:
    OSStatus initializeClass_CDRXCGBitmapImage();
    OSStatus cleanUpClass_CDRXCGBitmapImage();

private:
    platform::Ref<CDRXV2CGImage> mCGImageP;
    bool mIsMask = false;
    const double* mDecodeInfoP = nullptr;
    bool mIsShouldInterpolate = true;
    CGColorRenderingIntent mRenderingIntent = 0;
};
