/*
 * Drives a preview from setting values to pixels. An update loads the pictures and creates the
 * engine handle if the source picture is not yet valid, lets the subclass fill the parameter set,
 * and processes only when the engine reports a change. The handle points into the source picture's
 * pixels, so picture, descriptor and handle are created in that order.
 */
#include <calderin/CDRXV2PreviewHandler.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PreviewImage.h>

OSStatus CDRXV2PreviewHandler::initializeClass_CDRXPreviewHandler()
{
    mInstance = nullptr;
    mZeloColorStrBitmapInfo = {};
    mZeloColorInfo = {};
    mIsFixesToDefaultImage = false;
    mIsApplyDuty = false;
    mPDESystemP = nullptr;
    return kDRXNoErr;
}

// Runs from the base destructor, when the subclass and its pictures are already gone, so it must
// not call the picture getters. Deleting the handle does not read the pixels it points to.
OSStatus CDRXV2PreviewHandler::cleanUpClass_CDRXPreviewHandler() { return disposePrevew(); }

OSStatus CDRXV2PreviewHandler::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
    });
}

OSStatus CDRXV2PreviewHandler::createPrevew()
{
    return drxStatus([&] {
        // Drops an earlier handle first, as creation below overwrites mInstance.
        DRX_CHECK(disposePrevew());
        auto* source = getOriginalImage();
        auto* preview = getPreviewImage();
        DRX_REQUIRE(source && preview, kDRXMemFullErr);
        DRX_CHECK(source->createPreviewImage(CDRXV2PreviewImage::kSourceImage));
        DRX_CHECK(preview->createPreviewImage(CDRXV2PreviewImage::kPreviewBitmap));
        // Needs the loaded source picture: without one the descriptor stays zeroed and the engine
        // refuses it.
        DRX_CHECK(setupZeloColorStrBitmapInfo());
        // The engine keeps the pixel pointer without copying, so the source bitmap must outlive
        // the handle.
        DRX_CHECK(zelo::createZeloColor(&mZeloColorStrBitmapInfo, source->getPixelData(), &mInstance));
    });
}

OSStatus CDRXV2PreviewHandler::updatePreviewImage()
{
    return drxStatus([&] {
        auto* source = getOriginalImage();
        if (!source || !source->isValid())
            DRX_CHECK(createPrevew());
        // After fixesToDefaultImage the preview shows the default values, whatever the current
        // settings are.
        DRX_CHECK(mIsFixesToDefaultImage ? setupZeloColorDefaultInfo() : setupZeloColorInfo());
        std::int64_t changed = 0;
        // Compares with the set last processed. A new handle holds a zeroed one, so the first
        // filled set, whose gamma is not 0, counts as changed.
        DRX_CHECK(zelo::judgeZeloColor(mInstance, &mZeloColorInfo, &changed));
        auto* preview = getPreviewImage();
        if (changed && preview && preview->isValid())
            DRX_CHECK(zelo::procZeloColor(mInstance, &mZeloColorInfo, &mZeloColorStrBitmapInfo, preview->getPixelData()));
    });
}

OSStatus CDRXV2PreviewHandler::disposePrevew()
{
    if (mInstance)
        zelo::deleteZeloColor(mInstance);
    // Clearing the pointer makes a repeated call harmless.
    mInstance = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2PreviewHandler::setupZeloColorStrBitmapInfo()
{
    mZeloColorStrBitmapInfo = {};
    auto* source = getOriginalImage();
    // No valid source picture is still a success, with a zeroed descriptor.
    if (!source || !source->isValid())
        return kDRXNoErr;
    mZeloColorStrBitmapInfo.sbiWidth = std::int64_t(source->getWidth());
    mZeloColorStrBitmapInfo.sbiHeight = std::int64_t(source->getHeight());
    mZeloColorStrBitmapInfo.sbiBitCount = source->getBitsPerPixel();
    mZeloColorStrBitmapInfo.sbiFormat = std::uint64_t(source->getPreviewPixelFormat());
    mZeloColorStrBitmapInfo.sbiBytePerLine = source->getBytesPerRow();
    return kDRXNoErr;
}

OSStatus CDRXV2PreviewHandler::getPreviewImageContext(void** outContext)
{
    auto* preview = getPreviewImage();
    if (!preview)
        return kDRXParamErr;
    return preview->getImage(CDRXV2Image::kCGContextRef, outContext);
}

bool CDRXV2PreviewHandler::isValidModuleHandler() const
{
    // Looks at the preview bitmap alone, not at the engine handle.
    auto* preview = getPreviewImage();
    return preview && preview->isValid();
}

OSStatus CDRXV2PreviewHandler::getNVInt32ValueByDataID(DataID dataID, std::int64_t& outValue) const
{
    auto* data = getPDEDataManager();
    return data ? data->getDataByDataID(dataID, outValue) : kDRXParamErr;
}

OSStatus CDRXV2PreviewHandler::getNVInt32DefaultValueByDataID(DataID dataID, std::int64_t& outValue) const
{
    auto* data = getPDEDataManager();
    return data ? data->getDefaultDataByDataID(dataID, outValue) : kDRXParamErr;
}

std::int64_t CDRXV2PreviewHandler::readSetting(DataID dataID, bool useDefault) const
{
    std::int64_t value = 0;
    // Raises on failure, so it has to run inside drxStatus, as it does within fillZeloColorInfo.
    DRX_CHECK(useDefault ? getNVInt32DefaultValueByDataID(dataID, value) : getNVInt32ValueByDataID(dataID, value));
    return value;
}

// The engine uses the result divided by 180 as an exponent: 220 darkens the midtones, 180 changes
// nothing and 150 lightens them.
std::int64_t CDRXV2PreviewHandler::colourGamma(std::int64_t setting)
{
    switch (setting) {
    case 0:
        return 220;
    case 1:
        return 180;
    case 2:
        return 150;
    default:
        DRX_THROW(kDRXParamErr);
    }
}
