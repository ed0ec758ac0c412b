// The pane summary the print dialog shows: which pane builds which summary, the per-option rules and
// the dictionary handed to the dialog.
#include <calderin/CDRXV2PDEPanelObject.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

namespace {

// Builds the print dialog's summary as a dictionary from localized line titles to localized
// values, with an array beside them that records the display order. The list of options comes from
// the data manager; each option's data ID selects a rule that decides whether its line appears.
// The rules pass the same dictionary and order array along, and the option lines are finally
// written by addSummaryLine. Helpers that fail inside drxStatus report a status, which the main
// loop ignores so that the other lines survive.
constexpr std::string_view summaryOrderKey = "Summary Display Order";
constexpr std::string_view versionOptionKey = "NVIJUI_Vers";
// Type 1 fetches an option's caption, type 2 the text of its value.
constexpr std::int32_t localizedTitle = 1;
constexpr std::int32_t localizedChoice = 2;

// An ID of 0 means the key is unknown and raises an error, so call this inside a drxStatus block.
// In getSummaryInfoDictionary the lookup is not part of a helper, so an unknown key fails the
// whole summary, not just its own line.
DataID requireDataID(std::string_view key)
{
    const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
    DRX_REQUIRE(dataID != 0, kDRXParamErr);
    return dataID;
}

// The unit caption key of a setting, empty for settings without a unit.
std::string_view unitKeyOf(DataID dataID)
{
    // The two pairs each share a caption. The empty default makes addSummaryLine skip the unit
    // lookup.
    switch (dataID) {
    case drxDataID("IkDt"):
    case drxDataID("FDID"):
        return "NVIJUI_IkDt_Unit";
    case drxDataID("DrTm"):
    case drxDataID("FDDr"):
        return "NVIJUI_DrTm_Unit";
    default:
        return {};
    }
}

} // namespace

// Auto-setup support takes precedence over the plug-in type. When neither applies, the record
// receives an empty value and the call still succeeds. The record is written last, so a failure in
// an earlier step leaves it untouched.
OSStatus CDRXV2PDEPanelObject::onGetSummaryInfo(SNSPDEPanelObjectGetSummaryInfo* record)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager && mPDESystemP, kDRXMemFullErr);
        platform::Value summary;
        if (dataManager->isSupportAutoSetupSummaryData()) {
            DRX_CHECK(mPDESystemP->pDEPanelObjectSaveOrRestoreValues(1));
            DRX_CHECK(getAutoSetupSummaryInfoDictionary(summary));
        } else if (getMachinePluginType() == 10) {
            DRX_CHECK(mPDESystemP->pDEPanelObjectSaveOrRestoreValues(1));
            DRX_CHECK(getSummaryInfoDictionary(summary));
        }
        record->mSummary = summary;
    });
}

OSStatus CDRXV2PDEPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value&)
{
    return kDRXParamErr;
}

OSStatus CDRXV2PDEPanelObject::getSummaryInfoDictionary(platform::Value& outSummary)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        platform::Value options;
        DRX_CHECK(dataManager->getSummaryDataOptions(0, options));
        // An empty option list is an error, not an empty summary.
        DRX_REQUIRE(!options.empty(), kDRXParamErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        for (const auto& option : options.asArray()) {
            const std::string key = option.toString();
            // Skipped before the ID lookup, so this key needs no data ID. A version line is
            // written by addVersionSummaryInfo, which takes the text from the bundle.
            if (key == versionOptionKey)
                continue;
            // A failing helper only loses its line.
            switch (requireDataID(key)) {
            case drxDataID("HdofClSp"):
                addUseGenericRGBSummaryInfoByDataValue(key, summary, &order);
                break;
            // These options are listed only when there is a real choice, that is, at least two
            // available values.
            case drxDataID("ACut"):
            case drxDataID("SRol"):
            case drxDataID("PFra"):
                addSummaryInfoByDataValueForOverOneRangeCount(key, summary, &order);
                break;
            case drxDataID("exmg"):
            case drxDataID("OMAL"):
                addExpansionSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("Bind"):
                addBindSideSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("FDDT"):
                addFaceDownPrintDocTypeSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("DPDT"):
                addDoubleSidePrintDocTypeSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("CCor"):
                addIntentSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("CMat"):
            case drxDataID("ClTn"):
                addSummaryInfoByDataValueForOverZeroRangeCount(key, summary, &order);
                break;
            default:
                addSummaryInfoByDataValue(key, summary, &order);
                break;
            }
        }
        // Stored after the loop, once the array holds all the lines that were added. The caller's
        // value is set only after that, so it never receives a half-built summary.
        summary.set(summaryOrderKey, order);
        outSummary = summary.frozenCopy();
    });
}

// The title must be found, and so must the value when one is wanted; otherwise nothing is added.
// Without withValue the line is stored with an empty value, as a heading. The finished line, with
// indent and unit, is itself the dictionary key, so the order array must hold exactly the same
// string.
OSStatus CDRXV2PDEPanelObject::addSummaryLine(std::string_view key, platform::Value& summary, platform::Value* order,
    bool withValue, std::int64_t indent, std::string_view unitKey)
{
    return drxStatus([&] {
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string title;
        std::string value;
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, key, title) == kDRXNoErr, kDRXMemFullErr);
        if (withValue)
            DRX_REQUIRE(localize->getLocalizeStringWithType(localizedChoice, key, value) == kDRXNoErr, kDRXMemFullErr);
        if (!unitKey.empty()) {
            std::string unit;
            // A missing or empty unit caption is tolerated, and the line then appears without a
            // unit.
            if (localize->getLocalizeStringWithType(localizedTitle, unitKey, unit) == kDRXNoErr && !unit.empty())
                title += " " + unit;
        }
        // Each level adds four spaces: indent 2 with the title "Time" and the unit "s" gives eight
        // spaces followed by "Time s". Testing the sign before the cast keeps a negative indent
        // from becoming a huge length.
        const std::string line = std::string(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ') + title;
        summary.set(line, value);
        // Callers may pass null when they need no display order.
        if (order)
            order->append(line);
    });
}

OSStatus CDRXV2PDEPanelObject::addSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addSummaryLine(key, summary, order, true, 0, {});
}

OSStatus CDRXV2PDEPanelObject::addTitleSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addSummaryLine(key, summary, order, false, 0, {});
}

OSStatus CDRXV2PDEPanelObject::addSummaryInfoByDataValueWithIndent(
    std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent)
{
    return addSummaryLine(key, summary, order, true, indent, {});
}

// A setting without a unit gives the same line as addSummaryInfoByDataValueWithIndent, but here
// the key must also have a known data ID.
OSStatus CDRXV2PDEPanelObject::addSummaryInfoByDataValueWithUnitNameAndIndent(
    std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent)
{
    return drxStatus([&] {
        const auto dataID = requireDataID(key);
        DRX_CHECK(addSummaryLine(key, summary, order, true, indent, unitKeyOf(dataID)));
    });
}

OSStatus CDRXV2PDEPanelObject::addSummaryInfoForRangeCount(
    std::string_view key, platform::Value& summary, platform::Value* order, std::size_t minimum)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(dataManager->getDataRangeByDataID(requireDataID(key), range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        // The minimum is inclusive: with a minimum of 2, one available value adds no line and two
        // add it. Leaving the line out still counts as success.
        if (range->getAvailableRangeCount() >= minimum)
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

OSStatus CDRXV2PDEPanelObject::addSummaryInfoByDataValueForOverZeroRangeCount(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addSummaryInfoForRangeCount(key, summary, order, 1);
}

OSStatus CDRXV2PDEPanelObject::addSummaryInfoByDataValueForOverOneRangeCount(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addSummaryInfoForRangeCount(key, summary, order, 2);
}

// True when the setting equals one of the listed values. A missing data manager or a failed read
// does not give false but leaves through the DRX macros, so callers must be inside a drxStatus
// block.
bool CDRXV2PDEPanelObject::hasSettingValue(const char* code, std::initializer_list<std::int64_t> values)
{
    auto* dataManager = getPDEDataManager();
    DRX_REQUIRE(dataManager, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(dataManager->getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value));
    for (auto wanted : values)
        if (value == wanted)
            return true;
    return false;
}

OSStatus CDRXV2PDEPanelObject::addIntentSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        const bool inks = hasSettingValue("Ink_", { 1, 6 });
        // CMat is read only when the ink test passes, so a failed read of it cannot matter for
        // other inks. Ink_ 6 with CMat 0 lists the line; Ink_ 3 does not, whatever CMat holds.
        if (inks && hasSettingValue("CMat", { 0 }))
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

OSStatus CDRXV2PDEPanelObject::addColorAdjustmentFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        // Asking for the option first lets a printer without CMat still list the line, where a
        // plain read could fail. If the option exists, any value other than 0 suppresses the line.
        if (settings->hasPPDOption(drxDataID("CMat"))) {
            std::int64_t matching = 0;
            DRX_CHECK(settings->getDataByDataID(drxDataID("CMat"), matching));
            if (matching != 0)
                return;
        }
        DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}

// With Bdls at 1 the line is listed however many values are available. With any other readable
// value it is left out.
OSStatus CDRXV2PDEPanelObject::addExpansionSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::int64_t borderless = 0;
        // Without a borderless setting the option is listed when it offers a choice.
        if (dataManager->getDataByDataID(drxDataID("Bdls"), borderless) != kDRXNoErr)
            DRX_CHECK(addSummaryInfoByDataValueForOverOneRangeCount(key, summary, order));
        else if (borderless == 1)
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

OSStatus CDRXV2PDEPanelObject::addBindSideSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        if (hasSettingValue("DSPr", { 1 }))
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

// Follows the same rule as the binding side: listed only while DSPr is 1.
OSStatus CDRXV2PDEPanelObject::addDoubleSidePrintDocTypeSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addBindSideSummaryInfoByDataValue(key, summary, order);
}

OSStatus CDRXV2PDEPanelObject::addFaceDownPrintDocTypeSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        const bool faceDown = hasSettingValue("FDwn", { 1 });
        // DSPr must be 0 here, while the double-sided document type needs 1, so at most one of the
        // two document type lines appears for a given DSPr value.
        if (faceDown && hasSettingValue("DSPr", { 0 }))
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

// Above this system version the line is dropped and success is returned; otherwise the option
// needs at least two available values.
OSStatus CDRXV2PDEPanelObject::addUseGenericRGBSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    if (UDRXV2Env::isAboveOSVersion(0x1060))
        return kDRXNoErr;
    return addSummaryInfoByDataValueForOverOneRangeCount(key, summary, order);
}

// Writes its line directly, not through addSummaryLine, because the value is the bundle's version
// string and not a localized choice. Both strings are fetched before anything is stored, so a
// failure leaves the dictionary and the order array unchanged.
OSStatus CDRXV2PDEPanelObject::addVersionSummaryInfo(platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* localize = getLocalizeManager();
        auto* bundle = getCalderinBundle();
        DRX_REQUIRE(localize && bundle, kDRXMemFullErr);
        std::string title;
        std::string version;
        DRX_REQUIRE(
            localize->getLocalizeStringWithType(localizedTitle, versionOptionKey, title) == kDRXNoErr, kDRXMemFullErr);
        DRX_REQUIRE(bundle->getBundleVersionString(version) == kDRXNoErr, kDRXMemFullErr);
        summary.set(title, version);
        if (order)
            order->append(title);
    });
}
