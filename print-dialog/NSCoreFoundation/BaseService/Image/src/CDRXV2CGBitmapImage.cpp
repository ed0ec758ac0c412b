/*
 * Couples a bitmap context with an image object and remembers the settings for turning one into
 * the other. Creation only prepares both; an image of the pixels exists once `updateCGImage` has
 * run.
 */
#include <calderin/CDRXV2CGBitmapImage.h>

OSStatus CDRXV2CGBitmapImage::initializeClass_CDRXCGBitmapImage()
{
    mCGImageP = nullptr;
    mIsMask = false;
    mDecodeInfoP = nullptr;
    mIsShouldInterpolate = true;
    mRenderingIntent = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2CGBitmapImage::cleanUpClass_CDRXCGBitmapImage()
{
    mCGImageP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CGBitmapImage::createARGBImageWithWidth(std::uint32_t width, std::uint32_t height,
    CGImageAlphaInfo alphaInfo, bool isMask, const double* decodeInfo, bool isShouldInterpolate,
    CGColorRenderingIntent renderingIntent)
{
    return drxStatus([&] {
        DRX_CHECK(createARGBWithWidth(width, height, alphaInfo));
        mCGImageP = platform::makeRef<CDRXV2CGImage>();
        DRX_REQUIRE(mCGImageP, kDRXMemFullErr);
        mIsMask = isMask;
        // Only the pointer is kept, so the caller's array must outlive the last `updateCGImage`.
        mDecodeInfoP = decodeInfo;
        mIsShouldInterpolate = isShouldInterpolate;
        mRenderingIntent = renderingIntent;
    });
}

OSStatus CDRXV2CGBitmapImage::createMaskImageWithWidth(
    std::uint32_t width, std::uint32_t height, const double* decodeInfo, bool isShouldInterpolate)
{
    return drxStatus([&] {
        DRX_CHECK(createMaskWithWidth(width, height));
        mCGImageP = platform::makeRef<CDRXV2CGImage>();
        DRX_REQUIRE(mCGImageP, kDRXMemFullErr);
        mIsMask = true;
        mDecodeInfoP = decodeInfo;
        mIsShouldInterpolate = isShouldInterpolate;
        mRenderingIntent = 0;
    });
}

OSStatus CDRXV2CGBitmapImage::updateCGImage()
{
    // A bitmap made through the plain context creators has no image object, which counts as
    // success with nothing to do.
    if (!mCGImageP)
        return kDRXNoErr;
    // Passes this object as the source, so the image is described by the current context's size
    // and layout.
    return mCGImageP->createWithBitmapContext(this, mIsMask, mDecodeInfoP, mIsShouldInterpolate, mRenderingIntent);
}
