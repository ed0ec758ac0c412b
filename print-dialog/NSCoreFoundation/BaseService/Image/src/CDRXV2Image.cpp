/*
 * Owns a bitmap image made from a size or a rectangle and hands out its parts by kind. Creation
 * must succeed before `getImage` can give a usable context.
 */
#include <calderin/CDRXV2Image.h>

OSStatus CDRXV2Image::initializeClass_CDRXImage()
{
    mCGBitmapImageP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2Image::cleanUpClass_CDRXImage()
{
    mCGBitmapImageP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2Image::createImageWithCGSize(const CGSize* size, CGImageAlphaInfo alphaInfo)
{
    return drxStatus([&] {
        DRX_REQUIRE(size, kDRXMemFullErr);
        // Replaces an earlier bitmap before the size is checked, so a refused size still loses the
        // old one.
        mCGBitmapImageP = platform::makeRef<CDRXV2CGBitmapImage>();
        DRX_REQUIRE(mCGBitmapImageP, kDRXMemFullErr);
        // Negative or non-finite sizes are no bitmap; the bitmap refuses what is too large.
        DRX_REQUIRE(size->width >= 1 && size->height >= 1 && size->width < 4.3e9f && size->height < 4.3e9f, kDRXParamErr);
        // Fractions are cut off: a width of 10.7 makes a bitmap 10 pixels wide.
        DRX_CHECK(mCGBitmapImageP->createARGBWithWidth(
            std::uint32_t(size->width), std::uint32_t(size->height), alphaInfo));
    });
}

OSStatus CDRXV2Image::createImageWithRect(const DRXShortRect* rect, CGImageAlphaInfo alphaInfo)
{
    if (!rect)
        return kDRXParamErr;
    // Edges from 10 to 110 give a width of 100; swapped edges give a negative size, which the size
    // check refuses.
    CGSize size { float(int(rect->right) - rect->left), float(int(rect->bottom) - rect->top) };
    return createImageWithCGSize(&size, alphaInfo);
}

// The kind decides what the untyped pointer refers to, and the caller must cast accordingly. No
// reference is added for the caller, and an unknown kind leaves `outImage` unwritten.
OSStatus CDRXV2Image::getImage(std::uint32_t kind, void** outImage)
{
    return drxStatus([&] {
        DRX_REQUIRE(outImage, kDRXParamErr);
        DRX_REQUIRE(mCGBitmapImageP, kDRXMemFullErr);
        switch (kind) {
        case kBitmapImage:
            *outImage = mCGBitmapImageP.get();
            break;
        case kCGImage:
            *outImage = mCGBitmapImageP->getCGImage();
            break;
        case kCGContextRef:
            *outImage = mCGBitmapImageP->getCGContext();
            break;
        case kCGImageRef:
            DRX_CHECK(mCGBitmapImageP->updateCGImage());
            *outImage = mCGBitmapImageP->getCGImageRef();
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}
