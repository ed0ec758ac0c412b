/*
 * Reads the colour-adjustment settings into a mode 1 parameter set, which the base class then
 * hands to the engine.
 */
#include <calderin/CDRXV2ColorSliderPreviewHandler.h>

OSStatus CDRXV2ColorSliderPreviewHandler::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        // The base class must store the system object first, because makePictures passes it on to
        // both pictures.
        DRX_CHECK(CDRXV2PreviewHandler::onInitialize(system));
        DRX_CHECK(makePictures(mColorSliderOriginalImageP, mColorSliderPreviewImageP));
    });
}

OSStatus CDRXV2ColorSliderPreviewHandler::setupZeloColorInfo(bool useDefaults)
{
    // A failed read leaves the whole set zeroed; circle_x and circle_y stay 0 in any case.
    return fillZeloColorInfo([&](ZeloColorInfo& info) {
        info.mode = 1;
        info.gamma = colourGamma(readSetting(drxDataID("Gamm"), useDefaults));
        info.brightness = readSetting(drxDataID("Brit"), useDefaults);
        info.contrast = readSetting(drxDataID("Cont"), useDefaults);
        info.color.stColor.saturation = readSetting(drxDataID("Satu"), useDefaults);
        // More cyan is less red, and so on for magenta and yellow.
        info.color.stColor.Red = -readSetting(drxDataID("Cyan"), useDefaults);
        // A magenta setting of 10 becomes a green offset of -10.
        info.color.stColor.Green = -readSetting(drxDataID("Mage"), useDefaults);
        info.color.stColor.Blue = -readSetting(drxDataID("Yell"), useDefaults);
        info.duty = mIsApplyDuty ? readSetting(drxDataID("IkDt"), useDefaults) : 0;
    });
}
