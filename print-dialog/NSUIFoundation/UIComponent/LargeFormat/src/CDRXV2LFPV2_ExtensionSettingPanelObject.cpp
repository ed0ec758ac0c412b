/*
 * Builds the summary lines a print dialog shows for large-format settings. A PPD option key is
 * turned into a data ID, which picks the builder for its group: hard disk, paper configuration,
 * margin expansion, roll paper or plain. A group builder first checks that the setting applies,
 * then adds an indented line to the summary and to the order list. Where the group has a title, it
 * is put in afterwards, directly above that line, so the line must still be the last entry in the
 * order list when the heading step runs.
 */
#include <calderin/CDRXV2LFPV2_ExtensionSettingPanelObject.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LFPV2_ExtensionSettingPDEViewController.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

namespace {

// These two select what getLocalizeStringWithType is asked for: 1 for a caption, also used for
// units, and 2 for the text of the current choice.
constexpr std::int32_t localizedTitle = 1;
constexpr std::int32_t localizedChoice = 2;

// The unit caption key of a paper-configuration setting; empty for those without a unit.
std::string_view paperConfigurationUnitKey(DataID dataID)
{
    switch (dataID) {
    case drxDataID("IkDt"):
    case drxDataID("ColrIkDt"):
    case drxDataID("BlckIkDt"):
        return "NVIJUI_IkDt_Unit";
    case drxDataID("DrTm"):
        return "NVIJUI_DrTm_Unit";
    case drxDataID("Thck"):
        return "NVIJUI_Thck_Unit";
    case drxDataID("PaFd"):
        return "NVIJUI_PaFd_Unit";
    case drxDataID("BPDT"):
        return "NVIJUI_BPDT_Unit";
    default:
        // Settings such as Suct, RpTn and PGDt end here, and their titles then get no unit suffix.
        return {};
    }
}

// The setting's range when it can be read and allows a value.
bool allowsAValue(CDRXV2PDEDataManager& settings, DataID dataID)
{
    platform::Ref<CDRXV2DataRange> range;
    return settings.getDataRangeByDataID(dataID, range) == kDRXNoErr && range && !range->isDisable();
}

} // namespace

OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addSummaryInfo(
    std::string_view key, platform::Value& summary, platform::Value& orderList)
{
    const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
    switch (dataID) {
    // Zero means the key has no data ID, so it is refused here rather than passed to the plain
    // builder under default.
    case 0:
        return kDRXParamErr;
    case drxDataID("HDPrntMd"):
    case drxDataID("HDPrSeFi"):
        return addHDDSettingSummaryInfoByDataValue(key, summary, &orderList);
    case drxDataID("IkDt"):
    case drxDataID("ColrIkDt"):
    case drxDataID("BlckIkDt"):
    case drxDataID("DrTm"):
    case drxDataID("PaFd"):
    case drxDataID("Thck"):
    case drxDataID("Suct"):
    case drxDataID("RpTn"):
    case drxDataID("BPDT"):
    case drxDataID("PGDt"):
        return addPaperConfigurationSummaryInfoByDataValue(key, summary, &orderList);
    case drxDataID("exmg"):
    case drxDataID("OMAL"):
        return addExpandMarginSummaryInfoByDataValue(key, summary, &orderList);
    case drxDataID("ACut"):
    case drxDataID("SRol"):
    case drxDataID("ARot"):
    case drxDataID("PLin"):
        return addRollPaperOptionSummaryInfoByDataValue(key, summary, &orderList);
    default:
        return addSummaryInfoByDataValue(key, summary, &orderList);
    }
}

OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addRollPaperOptionSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t paperSource = 0;
        // The paper source must be readable or the call fails, while an unreadable feed source
        // below only counts as not being a roll feed. Either one naming a roll is enough for the
        // line to appear.
        DRX_CHECK(settings->getDataByDataID(drxDataID("PSrc"), paperSource));
        std::int64_t feedSource = 0;
        const bool rollFeed = settings->getDataByDataID(drxDataID("FdSo"), feedSource) == kDRXNoErr
            && CDRXV2PDEDataManager::isRollFeedSource(feedSource);
        if (!settings->isRollPaperSource(paperSource) && !rollFeed)
            return;
        // The line goes in before its heading because addSummaryGroupHeading places the heading
        // relative to the last entry. If the line cannot be added, the heading is left out too.
        if (addSummaryInfoByDataValueWithIndent(key, summary, order, 1) != kDRXNoErr)
            return;
        (void)addSummaryGroupHeadingByKey("NVIJUI_RollPaperOption", summary, order);
    });
}

OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addPaperConfigurationSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    // The builder reports success even when the setting allows no value and nothing was added, so
    // only growth of the order list shows that a line exists. Without an order list no heading is
    // added.
    const auto before = order ? order->size() : 0;
    if (addPaperConfigurationSummaryInfoByDataValueWithIndent(key, summary, order, 1) != kDRXNoErr)
        return kDRXNoErr;
    // A setting without a value adds no line, and so no heading.
    if (order && order->size() > before)
        (void)addSummaryGroupHeadingByKey("NVIJUI_Dialog_PaperConfiguration", summary, order);
    return kDRXNoErr;
}

// Adds one line whose key is the indented title, with its unit if it has one, and whose value is
// the current choice. A setting that allows no value is skipped without an error.
OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addPaperConfigurationSummaryInfoByDataValueWithIndent(
    std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent)
{
    return drxStatus([&] {
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        DRX_REQUIRE(dataID != 0, kDRXParamErr);
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        if (!allowsAValue(*settings, dataID))
            return;
        std::string title;
        std::string value;
        // Without a black-ink setting the colour-ink duty is the only ink duty.
        platform::Ref<CDRXV2DataRange> black;
        // The general ink duty title is used only when the black-ink range was read and is
        // disabled. If that range cannot be read, the colour setting keeps its own title.
        if (dataID == drxDataID("ColrIkDt") && settings->getDataRangeByDataID(drxDataID("BlckIkDt"), black) == kDRXNoErr
            && black && black->isDisable())
            DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, "NVIJUI_InkDuty", title) == kDRXNoErr,
                kDRXMemFullErr);
        else
            DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, key, title) == kDRXNoErr, kDRXMemFullErr);
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedChoice, key, value) == kDRXNoErr, kDRXMemFullErr);
        const auto unitKey = paperConfigurationUnitKey(dataID);
        if (!unitKey.empty()) {
            std::string unit;
            DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, unitKey, unit) == kDRXNoErr, kDRXMemFullErr);
            title += " " + unit;
        }
        // Four spaces per level: indent 1 turns title "T" with unit "u" into "    T u". The test
        // for a positive indent keeps a negative one from becoming a huge unsigned length.
        const std::string line = std::string(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ') + title;
        // The same padded string is the summary key and the order entry, so the two must not be
        // built differently.
        summary.set(line, value);
        if (order)
            order->append(line);
    });
}

OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addHDDSettingSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    // Without the hard disk unit the setting is left out, which counts as success.
    if (!CDRXV2LFPV2HDDOptionTabView::isHDDOptionUnitFitted(this))
        return kDRXNoErr;
    if (addSummaryInfoByDataValueWithIndent(key, summary, order, 1) == kDRXNoErr)
        (void)addSummaryGroupHeadingByKey("NVIJUI_Dialog_HDDSetting", summary, order);
    return kDRXNoErr;
}

OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addExpandMarginSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        // Both margin keys, exmg and OMAL, depend on the OMAL range, whichever of them is being
        // added. This group gets no heading.
        if (allowsAValue(*settings, drxDataID("OMAL")))
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}

// Adds a heading once per summary, using its presence as a key to tell that it is there. With
// order [A, L1] the heading goes in at index 1, giving [A, H, L1]; a later L2 of the same group is
// simply appended after L1. Lines of one group must therefore be added one after another.
void CDRXV2LFPV2_ExtensionSettingPanelObject::addSummaryGroupHeading(
    platform::Value& summary, platform::Value* order, const std::string& heading)
{
    if (summary.contains(heading))
        return;
    summary.set(heading, "");
    // Before the line just added; an empty order has no such line, so the heading goes first.
    if (order)
        order->insert(order->empty() ? 0 : order->size() - 1, heading);
}

// The callers above drop this status, so a heading that cannot be localized leaves its line in
// place without one.
OSStatus CDRXV2LFPV2_ExtensionSettingPanelObject::addSummaryGroupHeadingByKey(
    std::string_view headingKey, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string heading;
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(headingKey, &heading, nullptr));
        addSummaryGroupHeading(summary, order, heading);
    });
}
