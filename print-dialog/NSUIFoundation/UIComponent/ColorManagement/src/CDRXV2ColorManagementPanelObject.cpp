/*
 * Builds the summary of the colour settings as a dictionary of label and text, plus an array that
 * keeps the order of its lines. getAutoSetupSummaryInfoDictionary asks the data manager which of a
 * fixed list of settings are on offer, then sends each one to a member function picked by its data
 * ID. Those functions decide from the current CMat value, and in one case also from Ink_, whether
 * the line belongs in the summary. A line that does not apply is left out with a success status.
 * They share the dictionary and the order array, which are passed along by reference and pointer.
 */
#include <calderin/CDRXV2ColorManagementPanelObject.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <vector>

namespace {

constexpr DataID kCMat = drxDataID("CMat");

} // namespace

// Tells whether the stored CMat value is one of the given values. A missing data manager or a
// failed read leaves through the DRX checks and does not come back as false, so call it inside a
// drxStatus body as the functions below do.
bool CDRXV2ColorManagementPanelObject::isColorMatching(std::initializer_list<std::uint64_t> values)
{
    auto* settings = getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    std::int64_t matching = 0;
    DRX_CHECK(settings->getDataByDataID(kCMat, matching));
    for (auto value : values)
        if (static_cast<std::uint64_t>(matching) == value)
            return true;
    return false;
}

OSStatus CDRXV2ColorManagementPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value& outSummary)
{
    // Cleared first and assigned again only at the very end, so a failure in between hands back an
    // empty value and not half a summary.
    outSummary = platform::Value();
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::vector<DataID> codes;
        for (const char* code : { "CMat", "ECAv", "CCor", "Gamm", "ATon", "REye", "Brit", "Cont", "Satu", "Cyan",
                 "Mage", "Yell", "ACam", "DCCT" })
            codes.push_back(UDRXV2DataTranslation::getDataIDFromString(code));
        std::vector<DataID> offered;
        DRX_CHECK(settings->getAutoSetupSummaryDataOptions(codes, codes.size(), offered));
        // Having nothing on offer counts as an error here, not as an empty summary.
        DRX_REQUIRE(!offered.empty(), kDRXParamErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        using Rule
            = OSStatus (CDRXV2ColorManagementPanelObject::*)(std::string_view, platform::Value&, platform::Value*);
        // Chooses the member function for one setting. The code lists do not overlap, so the order
        // of the tests does not matter. For example, Cyan goes to the on-colour rule and DCCT to
        // the skin rule.
        const auto ruleOf = [](DataID dataID) -> Rule {
            const auto is = [dataID](std::initializer_list<const char*> list) {
                for (const char* code : list)
                    if (dataID == UDRXV2DataTranslation::getDataIDFromString(code))
                        return true;
                return false;
            };
            if (is({ "CCor", "Satu", "Cyan", "Mage", "Yell" }))
                return &CDRXV2ColorManagementPanelObject::addColorAdjustmentFamilyOnColorSummaryInfoByDataValue;
            if (is({ "Brit", "Cont", "Gamm" }))
                return &CDRXV2ColorManagementPanelObject::addColorAdjustmentFamilySummaryInfoByDataValue;
            if (is({ "REye" }))
                return &CDRXV2ColorManagementPanelObject::addColorAdjustmentAndGlintFamilySummaryInfoByDataValue;
            if (is({ "ATon", "ACam" }))
                return &CDRXV2ColorManagementPanelObject::addGlintFamilySummaryInfoByDataValue;
            if (is({ "DCCT" }))
                return &CDRXV2ColorManagementPanelObject::addBeautifulSkinSummaryInfoByDataValue;
            if (is({ "ECAv" }))
                return &CDRXV2ColorManagementPanelObject::addColorAdvancedSettingsTitleSummaryInfoByDataValue;
            // Of the codes requested above, only CMat gets this far, so its line does not depend
            // on any other setting.
            return &CDRXV2ColorManagementPanelObject::addSummaryInfoByDataValue;
        };
        for (const auto dataID : offered) {
            const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
            // Unlike a line that fails to build, an ID that does not map to an option key and back
            // ends the whole summary.
            DRX_REQUIRE(dataID != 0 && UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key) != 0, kDRXParamErr);
            // A line that cannot be built is simply missing.
            (void)(this->*ruleOf(dataID))(key, summary, &order);
        }
        // Stored after the loop, once the array holds the label of each line that was added.
        summary.set("Summary Display Order", order);
        outSummary = summary;
    });
}

OSStatus CDRXV2ColorManagementPanelObject::addColorAdjustmentFamilyOnColorSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t ink = 0;
        DRX_CHECK(settings->getDataByDataID(drxDataID("Ink_"), ink));
        // With Ink_ at 1 and CMat at 0 the line is added one level in. With Ink_ at 0, or CMat at
        // 1, nothing is added and the status is still success.
        if ((ink == 1 || ink == 6) && isColorMatching({ 0 }))
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}

OSStatus CDRXV2ColorManagementPanelObject::addColorAdjustmentAndGlintFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        if (isColorMatching({ 0, 1 }))
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}

OSStatus CDRXV2ColorManagementPanelObject::addGlintFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        if (isColorMatching({ 1 }))
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}

OSStatus CDRXV2ColorManagementPanelObject::addBeautifulSkinSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        if (!isColorMatching({ 1 }))
            return;
        auto* settings = getPDEDataManager();
        // A missing data manager gives a null localizer too, so the one check below covers both.
        auto* localize = settings ? settings->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        const DataID skin = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        std::int64_t value = 0;
        DRX_CHECK(settings->getDataByDataID(skin, value));
        std::string caption;
        std::string text;
        DRX_CHECK(localize->getLocalizeStringByDataID(skin, 1, &caption, nullptr));
        // The text comes from the strings of ACam, not from those of the setting itself. A value
        // of 1 picks string 1, and any other value, such as 0 or 2, picks string 0.
        DRX_CHECK(localize->getLocalizeStringByDataID(drxDataID("ACam"), value == 1 ? 1 : 0, &text, nullptr));
        // Both strings are checked before anything is written, so a missing one cannot leave a
        // label without its text.
        DRX_REQUIRE(!caption.empty() && !text.empty(), kDRXMemFullErr);
        // The indent is part of the label. The same string serves as dictionary key and as order
        // entry, and the two must stay identical for the order to find its line.
        const std::string line = "    " + caption;
        summary.set(line, text);
        if (order)
            order->append(line);
    });
}

OSStatus CDRXV2ColorManagementPanelObject::addColorAdvancedSettingsTitleSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        if (isColorMatching({ 0, 1 }))
            DRX_CHECK(addTitleSummaryInfoByDataValue(key, summary, order));
    });
}
