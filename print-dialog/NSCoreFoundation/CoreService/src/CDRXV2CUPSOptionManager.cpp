/*
 * Passes the settings model's values on as CUPS options and print-settings keys. Option choices go
 * through the plug-in callback host, while the scaling factor, the turn flag and the banner flag
 * are written to the print settings. The standard keys are refreshed step by step regardless of
 * failures, but onWillPrint stops at the first step that fails.
 */
#include <calderin/CDRXV2CUPSOptionManager.h>

#include <calderin/CDRXV2ApplicationMatchingMode.h>
#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/UDRXV2Env.h>

namespace {

std::string keyOf(DataID dataID)
{
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
}

// Exchanges a and b and lets other orientations through: with 2 and 4, 2 becomes 4, 4 becomes 2
// and 1 stays 1.
std::uint16_t swapped(std::uint16_t orientation, std::uint16_t a, std::uint16_t b)
{
    return orientation == a ? b : orientation == b ? a : orientation;
}

} // namespace

// Pairs 1 with 3 and 2 with 4, so applying it twice gives the start value back; values outside 1
// to 4 pass unchanged.
std::uint16_t CDRXV2CUPSOptionManager::rotate180(std::uint16_t orientation)
{
    switch (orientation) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return orientation;
    }
}

// Leaves by exception when the model or its print settings are missing, so call it only inside
// drxStatus.
CDRXV2PMPrintSettings& CDRXV2CUPSOptionManager::printSettings() const
{
    DRX_REQUIRE(getPDEDataManager() && getPDEDataManager()->getPMPrintSettings(), kDRXMemFullErr);
    return *getPDEDataManager()->getPMPrintSettings();
}

OSStatus CDRXV2CUPSOptionManager::onSetCUPSPPDOption(std::string_view key, std::string_view choice)
{
    return drxStatus([&] {
        auto* host = getPDEDataManager() ? getPDEDataManager()->getCocoaPDEPlugInCallbackHost() : nullptr;
        DRX_REQUIRE(host, kDRXMemFullErr);
        host->willChangePPDOptionKeyValue(std::string(key), std::string(choice));
    });
}

OSStatus CDRXV2CUPSOptionManager::updateCUPSPPDOption(std::string_view key)
{
    return drxStatus([&] {
        std::string choice;
        // An option without a readable value is skipped as a success; otherwise it would end the
        // loop in updateCUPSPPDOptions.
        if (getPDEDataManager()->getStringDataByPPDOption(key, choice) != kDRXNoErr)
            return;
        DRX_CHECK(onSetCUPSPPDOption(key, choice));
    });
}

OSStatus CDRXV2CUPSOptionManager::updateCUPSPPDOptions()
{
    return drxStatus([&] {
        platform::Value options;
        DRX_CHECK(getPDEDataManager()->getAllOptions(options));
        for (const auto& option : options.asArray())
            DRX_CHECK(updateCUPSPPDOption(option.toString()));
    });
}

OSStatus CDRXV2CUPSOptionManager::onDidSyncDataFromPrintSession()
{
    // Statuses are dropped so that one option the host refuses does not keep the others from being
    // sent.
    for (const char* key : { "ColorModel", "MediaType", "Resolution", "NVIJProfileSpec" })
        updateCUPSPPDOption(key);
    return kDRXNoErr;
}

OSStatus CDRXV2CUPSOptionManager::updateCUPSStandardKeys()
{
    // Each step's status is ignored on purpose of independence: a printer that fails one update
    // still gets the remaining ones, and the answer is success.
    updateCUPSPPDOptions();
    updateDuplexingKey();
    updateHandOffColorSpaceKey();
    updateCUPSBorderlessScalingFactorKey();
    return kDRXNoErr;
}

OSStatus CDRXV2CUPSOptionManager::onWillPrint()
{
    return drxStatus([&] {
        DRX_CHECK(record("CUPSOptionManager.onWillPrint"));
        DRX_CHECK(updateOrientationRequestedKeyForAddressBookApp());
        DRX_CHECK(updateOrientationRequestedKey());
        DRX_CHECK(setPaperSourceIsBannerKey());
    });
}

OSStatus CDRXV2CUPSOptionManager::updateDuplexingKey()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        if (!model->hasPPDOption(drxDataID("DSPr")))
            return;
        std::int64_t doubleSided = 0;
        std::int64_t binding = 0;
        DRX_CHECK(model->getDataByDataID(drxDataID("DSPr"), doubleSided));
        DRX_CHECK(model->getDataByDataID(drxDataID("Bind"), binding));
        // Mode 0 is single-sided, 1 is double-sided with binding 0, and 2 is double-sided with
        // binding 1. The binding is checked only when double-sided printing is on, so an odd
        // binding value does no harm to a single-sided job.
        std::int64_t mode = 0;
        if (doubleSided == 1) {
            DRX_REQUIRE(binding == 0 || binding == 1, kDRXParamErr);
            mode = binding == 0 ? 1 : 2;
        }
        DRX_CHECK(onSetCUPSPPDOption("NVIJ_DSPT", std::to_string(mode)));
    });
}

OSStatus CDRXV2CUPSOptionManager::updateHandOffColorSpaceKey()
{
    auto* mode = getPDEDataManager() ? getPDEDataManager()->getApplicationMatchingMode() : nullptr;
    return mode ? mode->setHandOffColorSpaceKey() : kDRXParamErr;
}

OSStatus CDRXV2CUPSOptionManager::updateCUPSBorderlessScalingFactorKey()
{
    return drxStatus([&] {
        double factor = 1.0;
        // Read before the print settings are touched, so a failure here leaves the old factor in
        // place.
        DRX_CHECK(getPDEDataManager()->getCurrentScalingFactor(factor));
        DRX_CHECK(printSettings().releaseCUPSBorderlessScalingFactor());
        DRX_CHECK(printSettings().setCFTypeRef(
            "NORVO.PrintModule.Setting.BorderlessScalingFactor", platform::Value::real(factor), false));
    });
}

OSStatus CDRXV2CUPSOptionManager::updateOrientationRequestedKeyForAddressBookApp()
{
    return drxStatus([&] {
        if (!UDRXV2Env::isAboveOSVersion(0x1060) || !UDRXV2Env::isCurrentAppBundleIdentifier("com.apple.AddressBook"))
            return;
        auto* pageFormat = getPDEDataManager()->getPMPageFormat();
        std::uint16_t orientation = 1;
        // In IPP, orientation-requested 6 stands for reverse portrait. A page format that is
        // missing or cannot be read is passed over without an error.
        if (pageFormat && pageFormat->getOrientation(orientation) == kDRXNoErr && orientation == 3)
            DRX_CHECK(onSetCUPSPPDOption("orientation-requested", "6"));
    });
}

// Works out whether the page must be turned against the orientation first seen. Example: original
// and current are 1, filing is 1 with reverse landscape supported, and the layout is 1 row by 2
// columns, so 1 becomes 3. Duplex with rotation support, binding 0 and output order 1 turns it
// back to 1. Without paper reversal the flag is "0"; with it, 3 and "1".
OSStatus CDRXV2CUPSOptionManager::updateOrientationRequestedKey()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model->getPMPageFormat() && model->getNVIJDataManager(), kDRXMemFullErr);
        std::uint16_t orientation = 1;
        DRX_CHECK(model->getPMPageFormat()->getOrientation(orientation));
        // 0 means not yet recorded. The first orientation is kept in the model, and later calls
        // compare with it rather than with the previous call.
        if (model->getOriginalOrientation() == 0)
            model->setOriginalOrientation(orientation);
        const auto original = model->getOriginalOrientation();
        std::string paperSize;
        DRX_CHECK(model->getStringDataByDataID(drxDataID("Size"), paperSize));
        std::int64_t filing = 0;
        if (model->hasPPDOption(drxDataID("BIJFilng")) && model->getDataByDataID(drxDataID("BIJFilng"), filing) == kDRXNoErr
            && filing == 1) {
            if (model->isSupportReverseLandscape()) {
                orientation = swapped(orientation, 2, 4);
                bool nUp = false;
                std::uint32_t rows = 1;
                std::uint32_t columns = 1;
                std::uint16_t direction = 1;
                DRX_CHECK(printSettings().getNUp(nUp, rows, columns, direction));
                // Layouts with equal rows and columns, such as 2 by 2, keep orientations 1 and 3
                // as they are.
                if (rows != columns)
                    orientation = swapped(orientation, 1, 3);
            }
            std::int64_t doubleSided = 0;
            std::int64_t binding = 0;
            if (model->hasPPDOption(drxDataID("DSPr")) && model->getDataByDataID(drxDataID("DSPr"), doubleSided) == kDRXNoErr
                && doubleSided == 1 && model->isSupportRotate180onDuplex()) {
                DRX_CHECK(model->getDataByDataID(drxDataID("Bind"), binding));
                if (binding == 0) {
                    std::uint32_t order = 0;
                    // The order in the print settings wins; the model's default is asked only when
                    // they give none.
                    if (printSettings().getOutputOrder(order) != kDRXNoErr)
                        DRX_CHECK(model->getDefaultOutputOrder(order));
                    if (order == 1)
                        orientation = rotate180(orientation);
                }
            }
        }
        // The paper's own reversal applies whether or not filing is on, and comes after those
        // turns, so it can cancel one of them.
        std::uint64_t reversed = 0;
        DRX_CHECK(model->getNVIJDataManager()->getPaperIntoReverse(paperSize, reversed));
        if (reversed == 1)
            orientation = rotate180(orientation);
        const char* turned = orientation != original ? "1" : "0";
        const auto key = keyOf(drxDataID("F180"));
        // Written to both the print settings and the model so that the two agree on the flag.
        DRX_CHECK(printSettings().setString(key, turned, false));
        DRX_CHECK(model->setStringDataValueByPPDOption(key, turned));
    });
}

OSStatus CDRXV2CUPSOptionManager::setPaperSourceIsBannerKey()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        std::int64_t paperSource = 0;
        DRX_CHECK(model->getDataByDataID(drxDataID("PSrc"), paperSource));
        const bool banner = model->isRollBannerPaperSource(paperSource);
        // "0" is written as well, so that a "1" from an earlier paper source does not linger.
        DRX_CHECK(printSettings().setString(keyOf(drxDataID("IsRolBnr")), banner ? "1" : "0", false));
    });
}
