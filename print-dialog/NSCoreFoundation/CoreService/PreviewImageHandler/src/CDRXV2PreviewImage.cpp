#include <calderin/CDRXV2PreviewImage.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CalderinResBundle.h>
#include <calderin/CDRXV2CGDataProvider.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2MachineBundle.h>
#include <calderin/CDRXV2PDEDataManager.h>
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
        mPreviewImageType = type;
        DRX_CHECK(setupPreviewImage());
    });
}

OSStatus CDRXV2PreviewImage::findPreviewImageFile(std::string& outPath) const
{
    return drxStatus([&] {
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        const std::string name = getPreviewImageFileName();
        DRX_REQUIRE(!name.empty(), kDRXParamErr);
        if (auto* machine = getMachineBundle(); machine && machine->getUIPluginResourceFilePath(name, outPath) == kDRXNoErr)
            return;
        if (auto* res = getCalderinResBundle(); res && res->getUIPluginResourceFilePath(name, outPath) == kDRXNoErr)
            return;
        auto* own = getCalderinBundle();
        DRX_REQUIRE(own, kDRXMemFullErr);
        DRX_CHECK(own->getUIPluginResourceFilePath(name, outPath));
    });
}

OSStatus CDRXV2PreviewImage::setupPreviewImage()
{
    return drxStatus([&] {
        auto provider = platform::makeRef<CDRXV2CGDataProvider>();
        DRX_REQUIRE(provider, kDRXMemFullErr);
        std::string path;
        DRX_CHECK(findPreviewImageFile(path));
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
        DRX_CHECK(createImageWithCGSize(&size, kCGImageAlphaNoneSkipFirst));
        if (mPreviewImageType != kSourceImage)
            return;
        void* bitmap = nullptr;
        DRX_CHECK(getImage(kBitmapImage, &bitmap));
        DRX_CHECK(static_cast<CDRXV2CGBitmapImage*>(bitmap)->drawImage(
            CGRect { 0, 0, size.width, size.height }, picture->getCGImage()));
    });
}

// x R G B in memory: the bitmaps' skip-first layout in the default byte order.
std::int64_t CDRXV2PreviewImage::getPreviewPixelFormat() const { return kZeloFormatXRGB; }

CDRXV2SystemPath* CDRXV2PreviewImage::getSystemPath() const { return mPDESystemP ? mPDESystemP->getSystemPath() : nullptr; }
CDRXV2CalderinBundle* CDRXV2PreviewImage::getCalderinBundle() const
{
    return mPDESystemP ? mPDESystemP->getCalderinBundle() : nullptr;
}
CDRXV2CalderinResBundle* CDRXV2PreviewImage::getCalderinResBundle() const
{
    return mPDESystemP ? mPDESystemP->getCalderinResBundle() : nullptr;
}
CDRXV2MachineBundle* CDRXV2PreviewImage::getMachineBundle() const
{
    return mPDESystemP ? mPDESystemP->getMachineBundle() : nullptr;
}
CDRXV2PDEDataManager* CDRXV2PreviewImage::getPDEDataManager() const
{
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}
CDRXV2LocalizeManager* CDRXV2PreviewImage::getLocalizeManager() const
{
    auto* data = getPDEDataManager();
    return data ? data->getLocalizeManager() : nullptr;
}
CDRXV2CocoaPDEPlugInCallbackHost* CDRXV2PreviewImage::getCocoaPDEPlugInCallbackHost() const
{
    return mPDESystemP ? mPDESystemP->getCocoaPDEPlugInCallbackHost() : nullptr;
}
CDRXV2UIManager* CDRXV2PreviewImage::getUIManager() const { return mPDESystemP ? mPDESystemP->getNSUIManager() : nullptr; }
