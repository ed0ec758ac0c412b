/*
 * Reads the monochrome-toning settings into a mode 3 parameter set, translating the gamma and
 * highlight choices into values the engine accepts.
 */
#include <calderin/CDRXV2ZELOPreviewHandler.h>

OSStatus CDRXV2ZELOPreviewHandler::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        // The system object has to be stored before makePictures passes it to the pictures.
        DRX_CHECK(CDRXV2PreviewHandler::onInitialize(system));
        DRX_CHECK(makePictures(mZELOOriginalImageP, mZELOPreviewImageP));
    });
}

OSStatus CDRXV2ZELOPreviewHandler::setupZeloColorInfo(bool useDefaults)
{
    return fillZeloColorInfo([&](ZeloColorInfo& info) {
        info.mode = 3;
        info.circle_x = readSetting(drxDataID("CirX"), useDefaults);
        info.circle_y = readSetting(drxDataID("CirY"), useDefaults);
        const std::int64_t gamma = readSetting(drxDataID("MoGm"), useDefaults);
        DRX_REQUIRE(gamma >= 0 && gamma <= 4, kDRXParamErr);
        // Setting 0 gives 240, 3 gives 180 (no change) and 4 gives 160. The check above keeps the
        // result among the gammas the engine accepts.
        info.gamma = 240 - 20 * gamma;
        info.brightness = readSetting(drxDataID("Mobr"), useDefaults);
        info.contrast = readSetting(drxDataID("MoCo"), useDefaults);
        info.color.stZelo.shadow_tonality = readSetting(drxDataID("ShTo"), useDefaults);
        info.color.stZelo.highlight_tonality = readSetting(drxDataID("HiTo"), useDefaults);
        info.color.stZelo.max_od = readSetting(drxDataID("MxOD"), useDefaults);
        const std::int64_t highlightPoint = readSetting(drxDataID("HiPS"), useDefaults);
        DRX_REQUIRE(highlightPoint >= 0 && highlightPoint <= 2, kDRXParamErr);
        // The engine takes only 0 or 1 here, so settings 1 and 2 have the same effect.
        info.color.stZelo.highlight_point = highlightPoint == 0 ? 0 : 1;
        info.duty = mIsApplyDuty ? readSetting(drxDataID("IkDt"), useDefaults) : 0;
        // This is the one field of the set that the engine's change test does not compare.
        info.color.stZelo.color_toning = 0;
    });
}
