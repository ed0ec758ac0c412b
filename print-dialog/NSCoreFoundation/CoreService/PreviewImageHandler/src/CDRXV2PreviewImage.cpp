/*
 * Loads a handler's picture: the file name from the subclass leads to a PNG path, a data provider,
 * a decoded image and finally a bitmap of the same size. Source and preview pictures take the same
 * path, and only the source gets the image drawn into it. The system object must be set by
 * onInitialize beforehand.
 */
#include <calderin/CDRXV2PreviewImage.h>

#include <calderin/CDRXV2CGDataProvider.h>
#include <calderin/UIZeloColor.h>

OSStatus CDRXV2PreviewImage::initializeClass_CDRXPreviewImage()
{
    mPDESystemP = nullptr;
    mPreviewImageType = kNone;
    return kDRXNoErr;
}

OSStatus CDRXV2PreviewImage::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
    });
}

OSStatus CDRXV2PreviewImage::createPreviewImage(std::int32_t type)
{
    return drxStatus([&] {
        DRX_REQUIRE(type != kNone, kDRXParamErr);
        // Set before loading, because loadPreviewImage reads it to decide whether to draw.
        mPreviewImageType = type;
        DRX_CHECK(setupPreviewImage());
    });
}

OSStatus CDRXV2PreviewImage::setupPreviewImage()
{
    return drxStatus([&] {
        auto provider = platform::makeRef<CDRXV2CGDataProvider>();
        DRX_REQUIRE(provider, kDRXMemFullErr);
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        const std::string name = getPreviewImageFileName();
        // The base class names no file, so only a subclass with its own name gets past this point.
        DRX_REQUIRE(!name.empty(), kDRXParamErr);
        std::string path;
        DRX_CHECK(findUIPluginResourceFilePath(name, path));
        DRX_CHECK(provider->createWithFilePath(path));
        DRX_CHECK(loadPreviewImage(provider.get()));
    });
}

OSStatus CDRXV2PreviewImage::loadPreviewImage(CDRXV2CGDataProvider* provider)
{
    return drxStatus([&] {
        auto picture = platform::makeRef<CDRXV2CGImage>();
        DRX_REQUIRE(provider && picture, kDRXMemFullErr);
        DRX_CHECK(picture->createWithDataProvider(CDRXV2CGImage::kPNGData, provider, nullptr, true, 0));
        CGSize size {};
        DRX_CHECK(picture->getSize(&size));
        // The preview bitmap is sized from the same PNG, since the engine writes it with the
        // source's width, height and row length.
        DRX_CHECK(createImageWithCGSize(&size, kCGImageAlphaNoneSkipFirst));
        // Ends only the lambda, as a success: the preview bitmap stays undrawn until the engine
        // fills it.
        if (mPreviewImageType != kSourceImage)
            return;
        void* bitmap = nullptr;
        DRX_CHECK(getImage(kBitmapImage, &bitmap));
        // The cast relies on kBitmapImage yielding a CDRXV2CGBitmapImage.
        DRX_CHECK(static_cast<CDRXV2CGBitmapImage*>(bitmap)->drawImage(
            CGRect { 0, 0, size.width, size.height }, picture->getCGImage()));
    });
}

// x R G B in memory: the bitmaps' skip-first layout in the default byte order.
std::int64_t CDRXV2PreviewImage::getPreviewPixelFormat() const { return kZeloFormatXRGB; }
