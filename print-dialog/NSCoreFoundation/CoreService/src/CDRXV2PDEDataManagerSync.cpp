// The settings model's moves between the host's print settings and the driver data manager.
#include <calderin/CDRXV2PDEDataManager.h>

#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PrintSession.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ApplicationMatchingMode.h>
#include <calderin/CDRXV2CUPSOptionManager.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PMObjectManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2iPhotoPreset.h>
#include <calderin/UDRXV2Env.h>

#include <algorithm>
#include <cctype>

namespace {

// Names the printer the print settings were made for; isOutData compares it with the model name.
constexpr const char* kPrinterNameKey = "NORVO.PrintModule.Setting.PrinterName";
// Second place in the print settings for the OPapInfo choice, written by
// syncCashDataToPMPrintSettings and read back by syncCashDataFromPMPrintSettings.
constexpr const char* kOPapCashKey = "NVIJ_OPapCash";

std::string keyOf(DataID dataID)
{
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
}

} // namespace

// The wrappers are made once and kept, so a later call attaches new objects to the same ones. A
// null page format or null print settings gets a newly created object. adjustPMPrintingSystemData
// comes last, when both are in place.
OSStatus CDRXV2PDEDataManager::setPrintSession(
    platform::Ref<platform::print::PrintSession> session, platform::Value pageFormat, platform::Value printSettings)
{
    return drxStatus([&] {
        DRX_CHECK(recordCall("setPrintSession"));
        if (!mPMPageFormatP)
            mPMPageFormatP = platform::makeRef<CDRXV2PMPageFormat>();
        if (!mPMPrintSettingsP)
            mPMPrintSettingsP = platform::makeRef<CDRXV2PMPrintSettings>();
        if (!mPrintSessionP)
            mPrintSessionP = platform::makeRef<CDRXV2PrintSession>();
        if (!mPMPaperP)
            mPMPaperP = platform::makeRef<CDRXV2PMPaper>();
        mPrintSessionP->attach(session.get(), true);
        if (pageFormat.isNull())
            DRX_CHECK(mPMPageFormatP->createPageFormat());
        else
            DRX_CHECK(mPMPageFormatP->attach(std::move(pageFormat)));
        // A page format that names no paper yet leaves the paper wrapper empty.
        DRX_CHECK(mPMPaperP->releasePMObject());
        mPMPageFormatP->getPaper(*mPMPaperP);
        if (printSettings.isNull())
            DRX_CHECK(mPMPrintSettingsP->createPrintSettings());
        else
            DRX_CHECK(mPMPrintSettingsP->attach(std::move(printSettings)));
        DRX_CHECK(adjustPMPrintingSystemData());
    });
}

// Brings the host's settings into the driver model. The order carries the result: the cached
// choice and any defaults must be in the print settings before syncPrintSessionData reads them,
// and updateUIData corrects values only after they are loaded. The call is recorded last, so a
// failed sync leaves no such record.
OSStatus CDRXV2PDEDataManager::syncDataFromPrintSession()
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMObjectManagerP && mCUPSOptionManagerP, kDRXMemFullErr);
        DRX_CHECK(syncCashDataFromPMPrintSettings());
        DRX_CHECK(mPMObjectManagerP->onWillSyncDataFromPrintSession());
        DRX_CHECK(setupDefaultSettingToPrintSession());
        loadDriverPreferenceData();
        DRX_REQUIRE(mIPhotoPresetP && mAppletDataManagerP, kDRXMemFullErr);
        // A photo preset takes the place of the session's settings: in that case
        // syncPrintSessionData does not run, and with it no paper hand-over from there.
        if (mIPhotoPresetP->isNeedToLoadiPhotoPreset()) {
            DRX_CHECK(mIPhotoPresetP->loadiPhotoPresetData());
            mAppletDataManagerP->setIsiPhotoPreset(1);
        } else {
            DRX_CHECK(syncPrintSessionData());
        }
        loadGlobalSettingData();
        DRX_CHECK(updateUIData());
        DRX_CHECK(mPMObjectManagerP->onDidSyncDataFromPrintSession());
        DRX_CHECK(mCUPSOptionManagerP->onDidSyncDataFromPrintSession());
        DRX_CHECK(recordCall("syncDataFromPrintSession"));
    });
}

// Collects the choices in one dictionary, lets the two adjust methods overrule them, and sets them
// in one go. An option the print settings do not hold is left out of the dictionary rather than
// set to an empty text.
OSStatus CDRXV2PDEDataManager::syncPrintSessionData()
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mApplicationMatchingModeP, kDRXMemFullErr);
        auto printingData = platform::Value::dictionary();
        platform::Value options;
        DRX_CHECK(getAllOptions(options));
        for (const auto& option : options.asArray()) {
            const auto key = option.toString();
            // The system's colour matching option is the colour-matching helper's own.
            if (mApplicationMatchingModeP->setAMMOptionData(key, printingData) == kDRXNoErr)
                continue;
            std::string text;
            if (isNeedSyncOption(key) && mPMPrintSettingsP->getString(key, text) == kDRXNoErr)
                printingData.set(key, text);
        }
        DRX_CHECK(adjustOSItemPrintingData(printingData));
        DRX_CHECK(adjustSessionPrintingDataForDisableNCAApplication(printingData));
        // A dialog whose paper cannot be read yet still syncs its settings; the paper follows when it can.
        setPaperSizeInfo();
        DRX_CHECK(setDataValues(printingData));
        DRX_CHECK(mApplicationMatchingModeP->syncDataToPrintSessionForAMMConvertData());
    });
}

bool CDRXV2PDEDataManager::isNeedSyncOption(std::string_view key)
{
    const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
    if (dataID == 0)
        return false;
    // These are not taken from the print settings. adjustOSItemPrintingData works out OSOr, OS18
    // and OSFH from the page format and print settings instead.
    for (auto computed : { drxDataID("ECAv"), drxDataID("OS18"), drxDataID("OpAv"), drxDataID("OSCl"),
             drxDataID("OSFH"), drxDataID("OSOr") })
        if (dataID == computed)
            return false;
    // After setupDefaultSettingToPrintSession the type is 1, and setPaperSizeInfo then writes the
    // paper source to the print settings itself, so the default there must not be read back.
    if (dataID == drxDataID("PSrc") && mPaperSizeInfoChangedEventType == 1)
        return false;
    // The page size reaches the driver through setPaperSizeInfo, together with its rectangles.
    return key != "NVIJ_PageSize";
}

OSStatus CDRXV2PDEDataManager::getSheetOrientationValue(std::int64_t& outValue)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPageFormatP && mPMPrintSettingsP, kDRXMemFullErr);
        bool nUp = false;
        std::uint32_t rows = 1;
        std::uint32_t columns = 1;
        std::uint16_t direction = 1;
        DRX_CHECK(mPMPrintSettingsP->getNUp(nUp, rows, columns, direction));
        std::uint16_t orientation = 1;
        DRX_CHECK(mPMPageFormatP->getOrientation(orientation));
        DRX_REQUIRE(orientation >= 1 && orientation <= 4, kDRXParamErr);
        const bool portrait = orientation == 1 || orientation == 3;
        // An unequal grid turns the sheet against the page. Portrait with 1 by 1 or 2 by 2 gives 0
        // and with 2 by 1 gives 1; landscape with 1 by 1 gives 1 and with 2 by 1 gives 0.
        outValue = (portrait ? rows != columns : rows == columns) ? 1 : 0;
    });
}

// Each value is added only if the driver has the option, and replaces any entry under that key. An
// orientation outside 1 to 4 fails the call and thereby the whole session sync.
OSStatus CDRXV2PDEDataManager::adjustOSItemPrintingData(platform::Value& printingData)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPageFormatP && mPMPrintSettingsP, kDRXMemFullErr);
        if (hasPPDOption(drxDataID("OSOr"))) {
            std::int64_t value = 0;
            DRX_CHECK(getSheetOrientationValue(value));
            printingData.set(keyOf(drxDataID("OSOr")), value ? "1" : "0");
        }
        if (hasPPDOption(drxDataID("OS18"))) {
            std::uint16_t orientation = 1;
            DRX_CHECK(mPMPageFormatP->getOrientation(orientation));
            DRX_REQUIRE(orientation >= 1 && orientation <= 4, kDRXParamErr);
            // Orientations 3 and 4 are the reversed forms of 1 and 2, so 3 gives "1" and 2 gives
            // "0".
            printingData.set(keyOf(drxDataID("OS18")), orientation >= 3 ? "1" : "0");
        }
        if (hasPPDOption(drxDataID("OSFH"))) {
            bool flip = false;
            DRX_CHECK(mPMPrintSettingsP->getFlipHorizontal(flip));
            printingData.set(keyOf(drxDataID("OSFH")), flip ? "1" : "0");
        }
    });
}

// Puts CMat back to its default when it is 3 while the system's colour matching mode is 1, and
// only for the two interface types and two host applications tested here. In every other case
// printingData stays unchanged.
OSStatus CDRXV2PDEDataManager::adjustSessionPrintingDataForDisableNCAApplication(platform::Value& printingData)
{
    return drxStatus([&] {
        if (!isUIType("AppleUI_WW") && !isUIType("AppleLFPUI_WW"))
            return;
        if (!UDRXV2Env::isCurrentApplicationName("Photoshop") && !UDRXV2Env::isCurrentApplicationName("Lightroom"))
            return;
        std::int64_t mode = 0;
        // A mode already collected for this sync goes before the helper's own, so the decision
        // fits the values about to be set.
        const auto modeText = printingData.get(keyOf(drxDataID("OSColMat")));
        if (modeText.isString())
            mode = UDRXV2DataTranslation::getDataValueFromString(modeText.asString());
        else
            DRX_CHECK(mApplicationMatchingModeP->getOSColorMatchingModeValue(mode));
        const auto matching = printingData.get(keyOf(drxDataID("CMat")));
        if (mode != 1 || !matching.isString() || UDRXV2DataTranslation::getDataValueFromString(matching.asString()) != 3)
            return;
        std::int64_t defaultValue = 0;
        DRX_CHECK(getDefaultDataByDataID(drxDataID("CMat"), defaultValue));
        printingData.set(keyOf(drxDataID("CMat")), UDRXV2DataTranslation::getStringFromDataValue(defaultValue));
    });
}

OSStatus CDRXV2PDEDataManager::syncCashDataToPMPrintSettings()
{
    return drxStatus([&] {
        if (UDRXV2Env::isAboveOSVersion(0x1060))
            return;
        DRX_REQUIRE(mPMPrintSettingsP, kDRXMemFullErr);
        std::string choice;
        if (getStringDataByDataID(drxDataID("OPapInfo"), choice) == kDRXNoErr)
            DRX_CHECK(mPMPrintSettingsP->setString(kOPapCashKey, choice, false));
    });
}

// Runs before the session is read, so that the ordinary sync finds the cached choice under the
// OPapInfo key. With no cached choice, the present one stays.
OSStatus CDRXV2PDEDataManager::syncCashDataFromPMPrintSettings()
{
    return drxStatus([&] {
        if (UDRXV2Env::isAboveOSVersion(0x1060))
            return;
        DRX_REQUIRE(mPMPrintSettingsP, kDRXMemFullErr);
        std::string choice;
        if (mPMPrintSettingsP->getString(kOPapCashKey, choice) == kDRXNoErr)
            DRX_CHECK(mPMPrintSettingsP->setString(keyOf(drxDataID("OPapInfo")), choice, false));
    });
}

// Settings that isOutData recognises as this model's own are kept. Otherwise the defaults are
// written over them, and type 1 is set only after all were stored, so that the following paper
// hand-over also settles the paper source.
OSStatus CDRXV2PDEDataManager::setupDefaultSettingToPrintSession()
{
    return drxStatus([&] {
        if (isOutData())
            return;
        DRX_REQUIRE(mPMPrintSettingsP, kDRXMemFullErr);
        platform::Value defaults;
        DRX_CHECK(getDefaultDataValues(defaults));
        for (const auto& [key, choice] : defaults.asDictionary())
            DRX_CHECK(mPMPrintSettingsP->setString(key, choice.toString(), false));
        mPaperSizeInfoChangedEventType = 1;
    });
}

// True means that the print settings already belong to this printer model. Anything that cannot be
// read gives false, which leads to defaults being written.
bool CDRXV2PDEDataManager::isOutData()
{
    std::string model;
    std::string printer;
    if (getModelName(model) != kDRXNoErr || !mPMPrintSettingsP
        || mPMPrintSettingsP->getString(kPrinterNameKey, printer) != kDRXNoErr)
        return false;
    // A photo application's preset writes names with "_" for blanks.
    if (mIPhotoPresetP && mIPhotoPresetP->isNeedToLoadiPhotoPreset()) {
        std::replace(model.begin(), model.end(), '_', ' ');
        std::replace(printer.begin(), printer.end(), '_', ' ');
    }
    // "ZT-44" does not own the settings of "ZT-4410": the model name ends the text or a sign follows it.
    if (model.empty() || !printer.starts_with(model))
        return false;
    // The length is compared first, so the character behind the model name is read only if there
    // is one. The cast is needed because std::isalnum is undefined for negative char values.
    return printer.size() == model.size() || !std::isalnum(static_cast<unsigned char>(printer[model.size()]));
}

OSStatus CDRXV2PDEDataManager::updateUIData()
{
    return drxStatus([&] {
        DRX_CHECK(updateHidePresetData());
        DRX_CHECK(updateUseNorvoLUTData());
    });
}

OSStatus CDRXV2PDEDataManager::updateHidePresetData()
{
    return drxStatus([&] {
        std::int64_t purpose = 0;
        // Many models may lack the option, so a failed read ends quietly; only purpose 9 forces
        // Mode to 3.
        if (getDataByDataID(drxDataID("Manu"), purpose) != kDRXNoErr || purpose != 9)
            return;
        DRX_CHECK(setDataByDataID(drxDataID("Mode"), 3));
    });
}

OSStatus CDRXV2PDEDataManager::updateUseNorvoLUTData()
{
    return drxStatus([&] {
        std::int64_t useLUT = 0;
        if (getDataByDataID(drxDataID("UNvL"), useLUT) != kDRXNoErr)
            return;
        // Value 2 always resets. Value 1 resets only when it does not fit the other settings:
        // "RGB" with Ink_ 6 resets, "RGB" with Ink_ 2 does not. Other values change nothing.
        bool reset = useLUT == 2;
        if (useLUT == 1) {
            std::string colorModel;
            std::int64_t ink = 0;
            DRX_CHECK(getStringDataByPPDOption("ColorModel", colorModel));
            DRX_CHECK(getDataByDataID(drxDataID("Ink_"), ink));
            reset = colorModel != "RGB" || ink == 1 || ink == 6;
        }
        if (!reset)
            return;
        std::int64_t value = 0;
        if (getDefaultDataByDataID(drxDataID("CMat"), value) == kDRXNoErr)
            DRX_CHECK(setDataByDataID(drxDataID("CMat"), value));
        if (getDefaultDataByDataID(drxDataID("CCor"), value) == kDRXNoErr)
            DRX_CHECK(setDataByDataID(drxDataID("CCor"), value));
        // Cleared last: if setting CMat or CCor fails, UNvL keeps its value and the next update
        // tries the reset again.
        DRX_CHECK(setDataByDataID(drxDataID("UNvL"), 0));
    });
}

// The way back, from the driver model to the print settings. The cached copy and the standard CUPS
// keys follow the loop, after the single choices have been stored.
OSStatus CDRXV2PDEDataManager::syncDataToPrintSession()
{
    return drxStatus([&] {
        DRX_REQUIRE(mPMPrintSettingsP && mCUPSOptionManagerP, kDRXMemFullErr);
        platform::Value options;
        DRX_CHECK(getAllOptions(options));
        for (const auto& option : options.asArray()) {
            const auto key = option.toString();
            std::string choice;
            // An option without a readable choice is passed over, so whatever the print settings
            // hold for it remains.
            if (getStringDataByPPDOption(key, choice) != kDRXNoErr)
                continue;
            DRX_CHECK(mPMPrintSettingsP->setString(key, choice, false));
        }
        DRX_CHECK(syncCashDataToPMPrintSettings());
        saveGlobalSettingData();
        DRX_CHECK(mCUPSOptionManagerP->updateCUPSStandardKeys());
        DRX_CHECK(recordCall("syncDataToPrintSession"));
    });
}
