/*
 * Follows the color matching mode that the print settings carry and brings the driver's own option
 * into line with it. onInitialize takes the model's value as the baseline, setAMMOptionData
 * compares the current mode with it, and a switch to application matching raises a flag that the
 * later sync consumes.
 */
#include <calderin/CDRXV2ApplicationMatchingMode.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrintSettings.h>

namespace {

std::string osColorMatchingKey()
{
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("OSColMat"));
}

} // namespace

OSStatus CDRXV2ApplicationMatchingMode::onInitialize()
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEDataManager(), kDRXMemFullErr);
        DRX_CHECK(getPDEDataManager()->getDataByDataID(drxDataID("OSColMat"), mLastOSColorMatchingMode));
    });
}

// Vendor matching is 1 and application matching 2. Missing settings, a failed read or another mode
// name all give 0, so this does not fail.
OSStatus CDRXV2ApplicationMatchingMode::getOSColorMatchingModeValue(std::int64_t& outValue)
{
    std::string mode;
    auto* printSettings = getPDEDataManager() ? getPDEDataManager()->getPMPrintSettings() : nullptr;
    if (!printSettings || printSettings->getColorMatchingMode(mode) != kDRXNoErr)
        mode.clear();
    outValue = mode == "AP_VendorColorMatching" ? 1 : mode == "AP_ApplicationColorMatching" ? 2 : 0;
    return kDRXNoErr;
}

OSStatus CDRXV2ApplicationMatchingMode::getOSColorMatchingModeChoiceValue(std::string& outValue)
{
    std::int64_t value = 0;
    getOSColorMatchingModeValue(value);
    outValue = UDRXV2DataTranslation::getStringFromDataValue(value);
    return kDRXNoErr;
}

bool CDRXV2ApplicationMatchingMode::isOSColorMatchingModeOption(std::string_view key)
{
    return key == osColorMatchingKey();
}

OSStatus CDRXV2ApplicationMatchingMode::setAMMOptionData(std::string_view key, platform::Value& printingData)
{
    return drxStatus([&] {
        DRX_REQUIRE(isOSColorMatchingModeOption(key), kDRXParamErr);
        std::int64_t mode = 0;
        DRX_CHECK(getOSColorMatchingModeValue(mode));
        // With a last mode of 1 and a current mode of 2, the data gets the new choice,
        // "NVIJClientInfo" becomes "0" and the sync flag is raised. A second call with the mode
        // still 2 changes nothing.
        if (mode != mLastOSColorMatchingMode)
            printingData.set(std::string(key), UDRXV2DataTranslation::getStringFromDataValue(mode));
        if (mLastOSColorMatchingMode != 2 && mode == 2) {
            printingData.set("NVIJClientInfo", "0");
            mIsNeedSyncDataTo = true;
        }
        mLastOSColorMatchingMode = mode;
    });
}

OSStatus CDRXV2ApplicationMatchingMode::syncDataToPrintSessionForAMMConvertData()
{
    return drxStatus([&] {
        if (!mIsNeedSyncDataTo)
            return;
        DRX_CHECK(getPDEDataManager()->syncDataToPrintSession());
        // Cleared only after the sync succeeded, so a failed one is tried again on the next call.
        mIsNeedSyncDataTo = false;
    });
}

OSStatus CDRXV2ApplicationMatchingMode::setHandOffColorSpaceKey()
{
    return drxStatus([&] {
        std::int64_t profile = 0;
        DRX_CHECK(getPDEDataManager()->getDataByPPDOption("NVIJ_OSCMProf", profile));
        DRX_REQUIRE(profile >= 0 && profile <= 3, kDRXParamErr);
        // Profile 0 names no color space and leaves the print settings untouched; the empty first
        // name just lets the profile index the table directly.
        if (profile == 0)
            return;
        static const char* const names[] = { "", "sRGB", "AdobeRGB", "GenericRGB" };
        auto* printSettings = getPDEDataManager()->getPMPrintSettings();
        DRX_REQUIRE(printSettings, kDRXMemFullErr);
        DRX_CHECK(printSettings->setHandOffColorSpace(names[profile]));
    });
}
