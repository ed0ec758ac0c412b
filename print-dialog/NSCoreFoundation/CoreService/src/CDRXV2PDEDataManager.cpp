/*
 * Answers the print dialog's questions about printer options by translating between the numeric
 * codes and values its callers use and the text keys and choices the driver data manager, called
 * the bridge here, works with. A read by code finds the key, asks the bridge for the text and
 * turns that into a number; a single write goes the other way and ends with a printer-status
 * update. onInitialize has to run first, since it makes the bridge that the readers, writers,
 * ranges and attribute queries share. Checks inside the methods raise, and the drxStatus block
 * around them turns that into the returned status.
 */
#include <calderin/CDRXV2PDEDataManager.h>

#include <calderin/CDRXColorControlOptionInfoDic.h>
#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2ApplicationMatchingMode.h>
#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2CUPSOptionManager.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2MediaGroupingInfoDic.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PMObjectManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPaper.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2PrintSession.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2PurposeGroupingInfoDic.h>
#include <calderin/CDRXV2iPhotoPreset.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/TestHook.h>
#include <platform/print/Printer.h>

#include <cstdlib>

namespace {

// The key of a code, raising -50 for code 0.
std::string requireKey(DataID dataID)
{
    // Code 0 stands for no option; getChangedDataArray skips keys that translate to it for the
    // same reason.
    DRX_REQUIRE(dataID != 0, kDRXParamErr);
    return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
}

// Raises instead of returning a status, so it has to be called inside a drxStatus block, as does
// the overload above.
void requireKey(std::string_view key)
{
    DRX_REQUIRE(!key.empty(), kDRXParamErr);
}

// The bridge takes choices as text, so numeric values pass through here before a write or a
// lookup.
std::string valueText(std::int64_t value)
{
    return UDRXV2DataTranslation::getStringFromDataValue(value);
}

// A value that is not an array counts as an empty list, and entries that are not strings are
// passed over. The match is exact, including case.
bool listHolds(const platform::Value& list, std::string_view key)
{
    if (list.isArray())
        for (const auto& entry : list.asArray())
            if (entry.isString() && entry.asString() == key)
                return true;
    return false;
}

} // namespace

// The hooks are looked up once, at construction, and the pointer may be null; the methods that use
// it test it first.
CDRXV2PDEDataManager::CDRXV2PDEDataManager()
    : mHooksP(platform::TestHook<CDRXV2PDEDataManagerHooks>::current())
{
}

// Members would otherwise go in reverse order of declaration, so the order is spelled out: the
// status model first, then the helpers, and the bridge they rely on last. The session, page
// format, print settings, paper and printer objects are left to normal member destruction after
// this body.
CDRXV2PDEDataManager::~CDRXV2PDEDataManager()
{
    // The printer-status model and the helpers may still ask the bridge while they go.
    mPrinterStatusDataManagerP = nullptr;
    mAppletDataManagerP = nullptr;
    mApplicationMatchingModeP = nullptr;
    mIPhotoPresetP = nullptr;
    mLocalizeManagerP = nullptr;
    mCUPSOptionManagerP = nullptr;
    mPMObjectManagerP = nullptr;
    mNVIJDataManagerP = nullptr;
}

// Tells the hooks which step is about to run and lets them stop it. Whatever failure they return
// reaches the caller as kDRXParamErr; without hooks the step goes ahead.
OSStatus CDRXV2PDEDataManager::recordCall(std::string_view operation) const
{
    if (!mHooksP)
        return kDRXNoErr;
    return mHooksP->willRun(*this, operation) == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

// An empty result means there are no hooks or they offer no printer.
std::optional<CDRXV2PDEDataManagerHooks::StandInPrinter> CDRXV2PDEDataManager::standInPrinter() const
{
    if (!mHooksP)
        return std::nullopt;
    return mHooksP->printerWithoutHost(*this);
}

// Gives a missing bridge a status of its own, kDRXMemFullErr, instead of a null dereference. That
// is what callers get before onInitialize has made the bridge. It raises, so call it inside a
// drxStatus block.
CDRXV2NVIJDataManager& CDRXV2PDEDataManager::bridge() const
{
    DRX_REQUIRE(mNVIJDataManagerP, kDRXMemFullErr);
    return *mNVIJDataManagerP;
}

// Null until onInitialize has stored the system, so callers have to test the result.
CDRXV2CocoaPDEPlugInCallbackHost* CDRXV2PDEDataManager::getCocoaPDEPlugInCallbackHost() const
{
    return mPDESystemP ? mPDESystemP->getCocoaPDEPlugInCallbackHost() : nullptr;
}

// Builds the objects in order of dependency: system, print objects, bridge, helpers, then the
// status model. The first failing check ends the sequence and returns its status, while the
// members made up to that point stay in place until they are replaced or the manager is destroyed.
OSStatus CDRXV2PDEDataManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        // Stored before the host lookup below, which goes through this pointer.
        mPDESystemP = system;
        DRX_CHECK(recordCall("onInitialize"));
        mPrintSessionP = platform::makeRef<CDRXV2PrintSession>();
        mPMPageFormatP = platform::makeRef<CDRXV2PMPageFormat>();
        mPMPrintSettingsP = platform::makeRef<CDRXV2PMPrintSettings>();
        mPMPaperP = platform::makeRef<CDRXV2PMPaper>();
        mPMPrinterP = platform::makeRef<CDRXV2PMPrinter>(this);
        // The host's printer, when it hands one over; without it only a stand-in names a queue.
        if (auto* host = getCocoaPDEPlugInCallbackHost())
            if (auto* printer = dynamic_cast<const platform::print::Printer*>(host->getPrinter().object()))
                mPMPrinterP->attach(printer, true);
        mNVIJDataManagerP = platform::makeRef<CDRXV2NVIJDataManager>();
        // The bridge learns its manager before its own onInitialize runs, so the link is there if
        // that step needs it.
        mNVIJDataManagerP->setPDEDataManager(this);
        DRX_CHECK(mNVIJDataManagerP->onInitialize(system));
        mPMObjectManagerP = platform::makeRef<CDRXV2PMObjectManager>(this);
        mCUPSOptionManagerP = platform::makeRef<CDRXV2CUPSOptionManager>(this);
        mLocalizeManagerP = platform::makeRef<CDRXV2LocalizeManager>(this);
        mApplicationMatchingModeP = platform::makeRef<CDRXV2ApplicationMatchingMode>(this);
        mAppletDataManagerP = platform::makeRef<CDRXV2AppletDataManager>(this);
        mIPhotoPresetP = platform::makeRef<CDRXV2iPhotoPreset>(this);
        // Runs once the helpers have all been made, and its failure fails the whole
        // initialisation.
        DRX_CHECK(mApplicationMatchingModeP->onInitialize());
        // Cleared first so that a repeated initialisation does not keep an earlier model when the
        // printer gives no status reply.
        mPrinterStatusDataManagerP = nullptr;
        if (isSupportPrinterStatusReply()) {
            // Choosing the kind reads the feed range through the bridge, so this must stay after
            // the bridge's initialisation.
            const auto kind = printerStatusKind();
            // Hooks may supply the model; a null answer falls back to the regular one for this
            // kind.
            auto statusModel = mHooksP ? mHooksP->makePrinterStatusModel(*this, kind) : nullptr;
            if (!statusModel)
                statusModel = CDRXV2PrinterStatusDataManager::create(kind);
            DRX_REQUIRE(statusModel, kDRXMemFullErr);
            // The system takes this model only once it is made, so the status model is told it here.
            statusModel->setPDEDataManager(this);
            DRX_CHECK(statusModel->onInitialize(system));
            // Kept only after its own initialisation succeeded, so a failure above leaves the
            // member null and not half prepared.
            mPrinterStatusDataManagerP = std::move(statusModel);
        }
    });
}


// Picks the status model by testing from the most specific case to the most general: the user
// interface type with number 17, then a printer with three particular feeds, then a type without
// LFP in its name. The order matters, because a type such as "FY17LFPUI" must be caught before the
// feeds are looked at.
CDRXV2PrinterStatusDataManager::Kind CDRXV2PDEDataManager::printerStatusKind()
{
    using Kind = CDRXV2PrinterStatusDataManager::Kind;
    // Also read by the LFP search further down. If it is still empty there, the search finds
    // nothing and the result is PaperSettingInfo.
    std::string uiType;
    // The prefix takes two characters and the suffix five, so a length above 7 guarantees at least
    // one character between them; "FYLFPUI" itself is turned away.
    if (getUIType(uiType) == kDRXNoErr && uiType.starts_with("FY") && uiType.ends_with("LFPUI")
        && uiType.size() > 7) {
        // For "FY17LFPUI", nine characters long, this takes 9 - 7 = 2 characters from position 2,
        // giving "17".
        const std::string number = uiType.substr(2, uiType.size() - 7);
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        // The whole middle part has to be a number. "17a" also parses as 17, but end then points
        // at the "a" and the test fails.
        if (end != number.c_str() && *end == '\0' && value == 17)
            return Kind::LFPPaperSettingInfo;
    }
    platform::Ref<CDRXV2DataRange> feeds;
    // The three feed values must all be settable. A failed read or a null range is not an error
    // here; the choice just moves on to the next test.
    if (getAllDataRangeByDataID(drxDataID("FdSo"), feeds) == kDRXNoErr && feeds && feeds->isCanSet(2)
        && feeds->isCanSet(3) && feeds->isCanSet(11))
        return Kind::MultiRoll;
    // A classic printer tells what each of its feeds holds; the paper-setting model reads that besides
    // what the base reads, so the classic display has the printer's paper to show.
    if (uiType.find("LFP") == std::string::npos)
        return Kind::PaperSettingInfo;
    // Reached by types that contain LFP but met neither test above, such as "FY20LFPUI" on a
    // printer lacking one of the three feeds.
    return Kind::Base;
}

// Reads no data itself; it reports the step to the hooks and returns their verdict.
OSStatus CDRXV2PDEDataManager::onInitializeData()
{
    return recordCall("onInitializeData");
}

OSStatus CDRXV2PDEDataManager::onChangeData(
    DataID dataID, std::int64_t value, platform::Ref<CDRXV2DataArray>& outChangedDataArray)
{
    return drxStatus([&] {
        // The write comes first so that the list collected next can include its effects. If the
        // write fails, the caller's array is left alone; if collecting fails, the value has
        // already been written.
        DRX_CHECK(setDataByDataID(dataID, value));
        DRX_CHECK(getChangedDataArray(outChangedDataArray));
    });
}

// Current and default values

OSStatus CDRXV2PDEDataManager::getStringDataByPPDOption(std::string_view key, std::string& outValue)
{
    // The other single-value readers of current settings end up here, so the empty-key check and
    // the bridge call live in one place.
    return drxStatus([&] {
        requireKey(key);
        DRX_CHECK(bridge().getData(key, outValue));
    });
}

// The number is derived from the choice text; outValue is not touched when the text cannot be
// read.
OSStatus CDRXV2PDEDataManager::getDataByPPDOption(std::string_view key, std::int64_t& outValue)
{
    return drxStatus([&] {
        std::string text;
        DRX_CHECK(getStringDataByPPDOption(key, text));
        outValue = UDRXV2DataTranslation::getDataValueFromString(text);
    });
}

OSStatus CDRXV2PDEDataManager::getStringDataByDataID(DataID dataID, std::string& outValue)
{
    // The key is looked up inside the block so that the error raised for code 0 becomes a returned
    // status.
    return drxStatus([&] { DRX_CHECK(getStringDataByPPDOption(requireKey(dataID), outValue)); });
}

// Goes from code to key, from key to choice text, and from text to number, with a failure at an
// earlier step returned as it is.
OSStatus CDRXV2PDEDataManager::getDataByDataID(DataID dataID, std::int64_t& outValue)
{
    return drxStatus([&] { DRX_CHECK(getDataByPPDOption(requireKey(dataID), outValue)); });
}

OSStatus CDRXV2PDEDataManager::getCurrentDataValues(platform::Value& outValues)
{
    return drxStatus([&] { DRX_CHECK(bridge().getPrintingData(outValues)); });
}

// Mirrors the readers of current values, but asks the bridge for the default choice. The three
// default readers below build on it.
OSStatus CDRXV2PDEDataManager::getDefaultStringDataByPPDOption(std::string_view key, std::string& outValue)
{
    return drxStatus([&] {
        requireKey(key);
        DRX_CHECK(bridge().getDefaultData(key, outValue));
    });
}

OSStatus CDRXV2PDEDataManager::getDefaultDataByPPDOption(std::string_view key, std::int64_t& outValue)
{
    return drxStatus([&] {
        std::string text;
        DRX_CHECK(getDefaultStringDataByPPDOption(key, text));
        outValue = UDRXV2DataTranslation::getDataValueFromString(text);
    });
}

OSStatus CDRXV2PDEDataManager::getDefaultStringDataByDataID(DataID dataID, std::string& outValue)
{
    return drxStatus([&] { DRX_CHECK(getDefaultStringDataByPPDOption(requireKey(dataID), outValue)); });
}

OSStatus CDRXV2PDEDataManager::getDefaultDataByDataID(DataID dataID, std::int64_t& outValue)
{
    return drxStatus([&] { DRX_CHECK(getDefaultDataByPPDOption(requireKey(dataID), outValue)); });
}

OSStatus CDRXV2PDEDataManager::getDefaultDataValues(platform::Value& outValues)
{
    return drxStatus([&] { DRX_CHECK(bridge().getDefaultPrintingData(outValues)); });
}

// Writing values

OSStatus CDRXV2PDEDataManager::setStringDataValueByPPDOption(std::string_view key, std::string_view value)
{
    // The common path for single writes. The printer-status update runs after the bridge has
    // accepted the choice; if that update fails, the caller gets its status although the bridge
    // already took the value.
    return drxStatus([&] {
        requireKey(key);
        DRX_CHECK(bridge().setData(key, value));
        DRX_CHECK(updateDataValueWithPrinterStatusReply(key));
    });
}

OSStatus CDRXV2PDEDataManager::setDataByPPDOption(std::string_view key, std::int64_t value)
{
    return drxStatus([&] {
        requireKey(key);
        // Checked while the value is still a number, because the text writer does not look for the
        // invalid value.
        DRX_REQUIRE(value != kDRXInvalidDataValue, kDRXParamErr);
        DRX_CHECK(setStringDataValueByPPDOption(key, valueText(value)));
    });
}

OSStatus CDRXV2PDEDataManager::setDataByDataID(DataID dataID, std::int64_t value)
{
    return drxStatus([&] {
        // The invalid value marks a missing value; it is never a choice.
        DRX_REQUIRE(value != kDRXInvalidDataValue, kDRXParamErr);
        // Goes straight to the text writer and not through setDataByPPDOption, which is why the
        // invalid-value check is repeated in this method.
        DRX_CHECK(setStringDataValueByPPDOption(requireKey(dataID), valueText(value)));
    });
}

// Hands the whole set to the bridge in one call; the status update tied to a single key belongs to
// setStringDataValueByPPDOption and is not part of this path.
OSStatus CDRXV2PDEDataManager::setDataValues(const platform::Value& values)
{
    return drxStatus([&] { DRX_CHECK(bridge().setPrintingData(values)); });
}

// Collects into a local array and hands it over at the end, so the caller's array stays as it was
// if something fails on the way. One unreadable choice fails the whole call.
OSStatus CDRXV2PDEDataManager::getChangedDataArray(platform::Ref<CDRXV2DataArray>& outDataArray)
{
    return drxStatus([&] {
        auto changed = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(changed->isValid(), kDRXMemFullErr);
        platform::Value keys;
        DRX_CHECK(bridge().getChangedOptions(keys));
        for (const auto& entry : keys.asArray()) {
            const auto key = entry.toString();
            std::string choice;
            DRX_CHECK(bridge().getData(key, choice));
            const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
            // A changed key may have no numeric code. Callers of this array work with codes, so
            // such a key is left out without an error.
            if (dataID != 0)
                DRX_CHECK(changed->addData(dataID, UDRXV2DataTranslation::getDataValueFromString(choice)));
        }
        outDataArray = std::move(changed);
    });
}

OSStatus CDRXV2PDEDataManager::loadDefaultDataValues(std::uint32_t kind)
{
    return drxStatus([&] {
        // Two kinds exist, each mapped to its own key below; another number is refused before
        // anything is written.
        DRX_REQUIRE(kind == 1 || kind == 2, kDRXParamErr);
        DRX_CHECK(setStringDataValueByPPDOption(kind == 1 ? "NVIJ_Deft" : "NVIJ_ABDf", ""));
    });
}

// Allowed values

OSStatus CDRXV2PDEDataManager::makeRange(const platform::Value& texts, platform::Ref<CDRXV2DataRange>& outRange)
{
    // Shared by the range getters: it turns the bridge's list into a range object and replaces the
    // caller's range only when that object could be made.
    return drxStatus([&] {
        auto range = CDRXV2DataRange::initWithRangeArray(texts);
        DRX_REQUIRE(range, kDRXMemFullErr);
        outRange = std::move(range);
    });
}

OSStatus CDRXV2PDEDataManager::getAllDataRangeByPPDOption(std::string_view key, platform::Ref<CDRXV2DataRange>& outRange)
{
    // Differs from getDataRangeByPPDOption in the bridge call it makes; printerStatusKind uses
    // this one to learn about the feeds.
    return drxStatus([&] {
        requireKey(key);
        platform::Value texts;
        DRX_CHECK(bridge().getAllDataRange(key, texts));
        DRX_CHECK(makeRange(texts, outRange));
    });
}

OSStatus CDRXV2PDEDataManager::getAllDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange)
{
    return drxStatus([&] { DRX_CHECK(getAllDataRangeByPPDOption(requireKey(dataID), outRange)); });
}

OSStatus CDRXV2PDEDataManager::getDataRangeByPPDOption(std::string_view key, platform::Ref<CDRXV2DataRange>& outRange)
{
    return drxStatus([&] {
        requireKey(key);
        platform::Value texts;
        DRX_CHECK(bridge().getDataRange(key, texts));
        DRX_CHECK(makeRange(texts, outRange));
    });
}

OSStatus CDRXV2PDEDataManager::getDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange)
{
    return drxStatus([&] { DRX_CHECK(getDataRangeByPPDOption(requireKey(dataID), outRange)); });
}

OSStatus CDRXV2PDEDataManager::getPageSizeSpecRangeByPPDOption(
    std::string_view key, std::string_view pageSizeChoice, platform::Ref<CDRXV2DataRange>& outRange)
{
    // The key is checked, while the page size choice goes to the bridge unchecked.
    return drxStatus([&] {
        requireKey(key);
        platform::Value texts;
        DRX_CHECK(bridge().getPageSizeSpecRange(key, pageSizeChoice, texts));
        DRX_CHECK(makeRange(texts, outRange));
    });
}

OSStatus CDRXV2PDEDataManager::getPageSizeSpecRangeByDataID(
    DataID dataID, const std::string* pageSizeChoice, platform::Ref<CDRXV2DataRange>& outRange)
{
    return drxStatus([&] {
        const auto key = requireKey(dataID);
        // The page size comes as a pointer and may be null, so it is tested before it is
        // dereferenced. Code 0 and a null page size give the same status.
        DRX_REQUIRE(pageSizeChoice, kDRXParamErr);
        DRX_CHECK(getPageSizeSpecRangeByPPDOption(key, *pageSizeChoice, outRange));
    });
}

OSStatus CDRXV2PDEDataManager::getCurrentPageSizeSpecRangeByDataID(
    DataID dataID, platform::Ref<CDRXV2DataRange>& outRange)
{
    return drxStatus([&] {
        std::string pageSize;
        // The page size is read afresh on each call, so the range follows the current setting. A
        // bad dataID is noticed only after this read has succeeded.
        DRX_CHECK(getStringDataByPPDOption("NVIJ_PageSize", pageSize));
        DRX_CHECK(getPageSizeSpecRangeByDataID(dataID, &pageSize, outRange));
    });
}

OSStatus CDRXV2PDEDataManager::getFloat64ValueRangeByPPDOption(std::string_view key, double& outMin, double& outMax)
{
    // Both limits are filled in directly by the bridge, with no local copies in between.
    return drxStatus([&] {
        requireKey(key);
        DRX_CHECK(bridge().getFloat64ValueRange(key, outMin, outMax));
    });
}

OSStatus CDRXV2PDEDataManager::getFloat64ValueRangeByDataID(DataID dataID, double& outMin, double& outMax)
{
    return drxStatus([&] { DRX_CHECK(getFloat64ValueRangeByPPDOption(requireKey(dataID), outMin, outMax)); });
}

// Value codes and presets: what they are given goes to the bridge as it is.

OSStatus CDRXV2PDEDataManager::getDataValueCodeByPPDOption(
    std::string_view key, std::string_view value, std::string& outCode)
{
    return drxStatus([&] { DRX_CHECK(bridge().getDataValueCodeOption(key, value, outCode)); });
}

OSStatus CDRXV2PDEDataManager::getDataValueCodeByDataID(DataID dataID, std::int64_t value, std::string& outCode)
{
    // Uses the translation directly and not requireKey, so code 0 is not refused here and the
    // bridge decides what to do with the resulting key.
    return drxStatus([&] {
        DRX_CHECK(getDataValueCodeByPPDOption(
            UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), valueText(value), outCode));
    });
}

// The width is not stored as a number of its own; it is read from the code text that belongs to
// the roll width choice.
OSStatus CDRXV2PDEDataManager::getRollPaperWidth(std::int64_t value, double& outWidth)
{
    return drxStatus([&] {
        std::string code;
        DRX_CHECK(getDataValueCodeByDataID(drxDataID("RoWd"), value, code));
        char* end = nullptr;
        const double width = std::strtod(code.c_str(), &end);
        // strtod stops at the first character that does not fit, so "431.8 x" gives 431.8 and the
        // rest is ignored. Text with no leading number leaves end at the start and is refused,
        // which keeps a plain 0 from passing for a width.
        DRX_REQUIRE(end != code.c_str(), kDRXParamErr);
        outWidth = width;
    });
}

OSStatus CDRXV2PDEDataManager::getPresetKeywordOptions(std::string_view presetKey, platform::Value& outKeywordOptions)
{
    return drxStatus([&] { DRX_CHECK(bridge().getPresetKeywordOptions(presetKey, outKeywordOptions)); });
}

OSStatus CDRXV2PDEDataManager::getPresetDatas(
    std::string_view presetKey, const platform::Value& conditions, platform::Value& outDatas)
{
    return drxStatus([&] { DRX_CHECK(bridge().getPresetDatas(presetKey, conditions, outDatas)); });
}

// Stored settings pass the bridge's status on.

OSStatus CDRXV2PDEDataManager::loadGlobalSettingData()
{
    // A missing bridge is reported as kDRXParamErr in these three methods, not as the
    // kDRXMemFullErr that bridge() raises.
    return mNVIJDataManagerP ? mNVIJDataManagerP->loadGlobalData() : kDRXParamErr;
}

OSStatus CDRXV2PDEDataManager::saveGlobalSettingData()
{
    return mNVIJDataManagerP ? mNVIJDataManagerP->saveGlobalData() : kDRXParamErr;
}

OSStatus CDRXV2PDEDataManager::loadDriverPreferenceData()
{
    return mNVIJDataManagerP ? mNVIJDataManagerP->loadDriverPrefData() : kDRXParamErr;
}

// Pictures of choices: the control caption of such a choice names its picture file.

OSStatus CDRXV2PDEDataManager::getImageFileName(DataID dataID, std::int64_t value, std::string& outFileName)
{
    return drxStatus([&] {
        const auto key = requireKey(dataID);
        const auto choice = valueText(value);
        std::string caption;
        DRX_CHECK(bridge().getLocalizeInfo(key, &choice, &caption, nullptr));
        // An empty caption means there is no file name to give, so it is reported as an error and
        // not as an empty name.
        DRX_REQUIRE(!caption.empty(), kDRXParamErr);
        outFileName = caption;
    });
}

// Reads the current choice first and then looks up its picture, so it fails when either step does.
OSStatus CDRXV2PDEDataManager::getCurrentImageFileName(DataID dataID, std::string& outFileName)
{
    return drxStatus([&] {
        std::int64_t value = 0;
        DRX_CHECK(getDataByDataID(dataID, value));
        DRX_CHECK(getImageFileName(dataID, value, outFileName));
    });
}

// Machine attributes

OSStatus CDRXV2PDEDataManager::getMachineAttribute(std::string_view key, std::int32_t source, platform::Value& outValue)
{
    // The source number is passed on untouched; the methods below use 0 or 1 depending on the
    // attribute.
    return drxStatus([&] { DRX_CHECK(bridge().getMachineAttribute(key, source, outValue)); });
}

// A value of another type, null included, is an error, so callers need not check the type again.
OSStatus CDRXV2PDEDataManager::getAttributeText(std::string_view key, std::int32_t source, std::string& out)
{
    return drxStatus([&] {
        platform::Value value;
        DRX_CHECK(getMachineAttribute(key, source, value));
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        out = value.asString();
    });
}

// Does not convert: an attribute holding the text "1" is refused, not read as 1.
OSStatus CDRXV2PDEDataManager::getAttributeInteger(std::string_view key, std::int32_t source, std::int64_t& out)
{
    return drxStatus([&] {
        platform::Value value;
        DRX_CHECK(getMachineAttribute(key, source, value));
        DRX_REQUIRE(value.isInteger(), kDRXParamErr);
        out = value.asInteger();
    });
}

// A failed read and a value that is not an integer both count as false, so callers cannot tell
// them from a stored 0.
bool CDRXV2PDEDataManager::getAttributeTruth(std::string_view key)
{
    std::int64_t value = 0;
    return getAttributeInteger(key, 0, value) == kDRXNoErr && value != 0;
}

OSStatus CDRXV2PDEDataManager::getDriverPaneInfo(platform::Value& out)
{
    return drxStatus([&] {
        platform::Value panes;
        DRX_CHECK(getMachineAttribute("NVIJPaneInfo", 1, panes));
        // A null value is treated as a failure; beyond that the type is not checked, so callers
        // have to inspect it.
        DRX_REQUIRE(!panes.isNull(), kDRXParamErr);
        out = panes;
    });
}

OSStatus CDRXV2PDEDataManager::getPPDFileMakerRevision(std::int32_t& out)
{
    return drxStatus([&] {
        std::int64_t value = 0;
        DRX_CHECK(getAttributeInteger("NVIJPPDFileMakerRevision", 1, value));
        out = static_cast<std::int32_t>(value);
    });
}

OSStatus CDRXV2PDEDataManager::getAirPrintVersion(std::int32_t& out)
{
    return drxStatus([&] {
        std::int64_t value = 0;
        DRX_CHECK(getAttributeInteger("NVIJAirPrintVersion", 1, value));
        out = static_cast<std::int32_t>(value);
    });
}

OSStatus CDRXV2PDEDataManager::getPPDCurrentLanuage(std::string& out)
{
    return drxStatus([&] {
        platform::Value value;
        DRX_CHECK(getMachineAttribute("NVIJPPDCurrentLanguage", 1, value));
        // A null attribute means English, while a failed read is still returned as an error. This
        // is why getAttributeText, which refuses null, is not used here.
        if (value.isNull()) {
            out = "en";
            return;
        }
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        out = value.asString();
    });
}

OSStatus CDRXV2PDEDataManager::getDefaultOutputOrder(std::uint32_t& out)
{
    return drxStatus([&] {
        std::string order;
        DRX_CHECK(getAttributeText("DefaultOutputOrder", 0, order));
        // Other texts are refused and not taken as Normal. "Normal" gives 0 and "Reverse" gives 1.
        DRX_REQUIRE(order == "Normal" || order == "Reverse", kDRXParamErr);
        out = order == "Reverse" ? 1 : 0;
    });
}

// This attribute is text and must equal "True" exactly, so getAttributeTruth, which expects an
// integer, would not fit.
bool CDRXV2PDEDataManager::isColorControlEnableOnNCA()
{
    std::string value;
    return getAttributeText("NVIJColorControlEnableOnNCA", 0, value) == kDRXNoErr && value == "True";
}

// Compares the whole type, case included; a type that cannot be read matches nothing.
bool CDRXV2PDEDataManager::isUIType(std::string_view type)
{
    std::string uiType;
    return getUIType(uiType) == kDRXNoErr && uiType == type;
}

// Option lists

OSStatus CDRXV2PDEDataManager::getAllOptions(platform::Value& out)
{
    // List 0 is the one hasPPDOption and the two auto-setup filters search to learn whether an
    // option is offered.
    return drxStatus([&] { DRX_CHECK(bridge().getAvailableOptions(0, out)); });
}

OSStatus CDRXV2PDEDataManager::getSummaryDataOptions(std::uint32_t kind, platform::Value& out)
{
    return drxStatus([&] {
        // Kind 2 selects list 11 and kind 3 list 12. Other kinds, 1 and 4 for example, get list 4
        // without an error.
        const std::uint32_t list = kind == 2 ? 11 : kind == 3 ? 12 : 4;
        DRX_CHECK(bridge().getAvailableOptions(list, out));
    });
}

OSStatus CDRXV2PDEDataManager::getPrinterPreviewImageOptions(platform::Value& out)
{
    return drxStatus([&] { DRX_CHECK(bridge().getAvailableOptions(10, out)); });
}

// True when the summary list is missing: a failed read, a value that is not an array and an empty
// array all count. Kind 4 leads to list 4 in getSummaryDataOptions.
bool CDRXV2PDEDataManager::isSupportAutoSetupSummaryData()
{
    platform::Value options;
    return getSummaryDataOptions(4, options) != kDRXNoErr || !options.isArray() || options.empty();
}

// Fetches the option list on each call; code 0 is answered without asking the bridge.
bool CDRXV2PDEDataManager::hasPPDOption(DataID dataID)
{
    if (dataID == 0)
        return false;
    platform::Value options;
    return getAllOptions(options) == kDRXNoErr
        && listHolds(options, UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID));
}

// Keeps the codes the printer offers, in the order given, and drops those another option makes
// redundant or meaningless. With Bind, Gamm and Medi requested and offered, DbSidBin offered and
// CMat not, only Medi remains.
OSStatus CDRXV2PDEDataManager::getAutoSetupSummaryDataOptions(
    const std::vector<DataID>& dataIDs, std::uint32_t count, std::vector<DataID>& outDataIDs)
{
    return drxStatus([&] {
        platform::Value options;
        DRX_CHECK(getAllOptions(options));
        // Searches the list fetched once above, so testing several codes costs no further bridge
        // calls.
        const auto offers = [&](DataID dataID) {
            return listHolds(options, UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID));
        };
        std::vector<DataID> kept;
        // Stops at whichever is smaller, count or the vector's size; a count of 5 with three codes
        // reads three.
        for (std::size_t index = 0; index < count && index < dataIDs.size(); ++index) {
            const auto dataID = dataIDs[index];
            if (!offers(dataID))
                continue;
            // What counts is whether the printer offers DbSidBin, not whether the caller asked for
            // it.
            if ((dataID == drxDataID("Bind") || dataID == drxDataID("DSPr")) && offers(drxDataID("DbSidBin")))
                continue;
            // These three depend on CMat and are left out when the printer does not offer it.
            if ((dataID == drxDataID("Gamm") || dataID == drxDataID("Hori") || dataID == drxDataID("Ink_"))
                && !offers(drxDataID("CMat")))
                continue;
            kept.push_back(dataID);
        }
        outDataIDs = std::move(kept);
    });
}

// Filters only by what the printer offers; the extra rules for Bind, DSPr and the CMat group do
// not apply here.
OSStatus CDRXV2PDEDataManager::getAutoSetupMiniPhotoSummaryDataOptions(
    const std::vector<DataID>& dataIDs, std::uint32_t count, std::vector<DataID>& outDataIDs)
{
    return drxStatus([&] {
        platform::Value options;
        DRX_CHECK(getAllOptions(options));
        std::vector<DataID> kept;
        for (std::size_t index = 0; index < count && index < dataIDs.size(); ++index)
            if (listHolds(options, UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataIDs[index])))
                kept.push_back(dataIDs[index]);
        outDataIDs = std::move(kept);
    });
}

OSStatus CDRXV2PDEDataManager::getHierarchizedMenuInfo(DataID dataID, platform::Value& outTree)
{
    return drxStatus([&] { DRX_CHECK(bridge().getHierarchizedMenuInfo(requireKey(dataID), outTree)); });
}

namespace {

// The root node of a menu tree the driver data manager hands out as dictionaries.
template <class Node> OSStatus menuTreeRoot(CDRXV2PDEDataManager& model, DataID dataID, platform::Ref<Node>& outRoot)
{
    // The menu getters below differ in node type and code, so fetching and checking the tree is
    // shared. A tree that is not a dictionary is refused before a node is built from it, and
    // outRoot is set only on success.
    return drxStatus([&] {
        platform::Value tree;
        DRX_CHECK(model.getHierarchizedMenuInfo(dataID, tree));
        DRX_REQUIRE(tree.isDictionary(), kDRXParamErr);
        outRoot = platform::makeRef<Node>(tree);
    });
}

} // namespace

OSStatus CDRXV2PDEDataManager::getMediaGroupingInfo(platform::Ref<CDRXV2MediaGroupingInfoDic>& outRoot)
{
    return menuTreeRoot(*this, drxDataID("CumMedMu"), outRoot);
}

OSStatus CDRXV2PDEDataManager::getColorControlOptionInfo(platform::Ref<CDRXColorControlOptionInfoDic>& outRoot)
{
    return menuTreeRoot(*this, drxDataID("CumColMu"), outRoot);
}

OSStatus CDRXV2PDEDataManager::getPurposeGroupingInfo(platform::Ref<CDRXV2PurposeGroupingInfoDic>& outRoot)
{
    return menuTreeRoot(*this, drxDataID("CumManMu"), outRoot);
}

bool CDRXV2PDEDataManager::isDisplayOneFromGroupingMedia()
{
    // Either condition is enough; the line-drawing check is made only when the printer does not
    // offer MeInSeNm.
    return hasPPDOption(drxDataID("MeInSeNm")) || isSupportLineDrawingMediaGrouping();
}

// Code that reads or sets the media should take its code from here, since printers with grouped
// media use MdGropID in place of Medi. The choice is worked out again on each call.
DataID CDRXV2PDEDataManager::mediaDataID()
{
    return isDisplayOneFromGroupingMedia() ? drxDataID("MdGropID") : drxDataID("Medi");
}

