/*
 * Reads the tone settings into a mode 2 parameter set for the base class to process.
 */
#include <calderin/CDRXV2GrayscalePreviewHandler.h>

OSStatus CDRXV2GrayscalePreviewHandler::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        // Must come first: makePictures hands the stored system object to the pictures.
        DRX_CHECK(CDRXV2PreviewHandler::onInitialize(system));
        DRX_CHECK(makePictures(mGrayscaleOriginalImageP, mGrayscalePreviewImageP));
    });
}

OSStatus CDRXV2GrayscalePreviewHandler::setupZeloColorInfo(bool useDefaults)
{
    return fillZeloColorInfo([&](ZeloColorInfo& info) {
        // The colour offsets and the saturation keep the 0 they got from the zeroed set.
        info.mode = 2;
        info.gamma = colourGamma(readSetting(drxDataID("Gamm"), useDefaults));
        info.brightness = readSetting(drxDataID("Brit"), useDefaults);
        info.contrast = readSetting(drxDataID("Cont"), useDefaults);
        info.duty = mIsApplyDuty ? readSetting(drxDataID("IkDt"), useDefaults) : 0;
    });
}
