/*
 * Builds the print summary of the double-sided and face-down settings and starts the panel's timer
 * for printers with the "Bklt" option. The data manager first narrows a fixed list of settings to
 * those it offers; each of these then goes to the method for its family, which adds its line to a
 * shared dictionary and order array. The family methods leave out lines whose mode is off. A
 * failing line is dropped, but a failure outside the lines ends the whole summary.
 */
#include <calderin/CDRXV2DoubleSidePrintPanelObject.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

namespace {

// The settings of the summary, in its order.
const std::vector<DataID>& summaryCodes()
{
    // The list is built once, on the first call. A code added here gets a plain line without an
    // indent or a mode test unless the switch below has a case for it.
    static const std::vector<DataID> codes = { drxDataID("DbSidBin"), drxDataID("DSPr"), drxDataID("Bind"),
        drxDataID("FDwn"), drxDataID("DPDT"), drxDataID("OpAv"), drxDataID("IkDt"), drxDataID("DrTm"),
        drxDataID("FDDT"), drxDataID("FDID"), drxDataID("FDDr"), drxDataID("Bklt"), drxDataID("BlBd") };
    return codes;
}

} // namespace

OSStatus CDRXV2DoubleSidePrintPanelObject::onWillShow(SNSPDEPanelObjectWillShow* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onWillShow(record));
        auto* settings = getPDEDataManager();
        // The timer starts only after the base class has succeeded; a missing data manager just
        // means no timer.
        if (settings && settings->hasPPDOption(drxDataID("Bklt")))
            startOSControlTimer();
    });
}

bool CDRXV2DoubleSidePrintPanelObject::isOn(DataID dataID)
{
    auto* settings = getPDEDataManager();
    std::int64_t value = 0;
    // Exactly 1 is on. Any other value, a failed read or a missing data manager is off, and no
    // error reaches the caller.
    return settings && settings->getDataByDataID(dataID, value) == kDRXNoErr && value == 1;
}

OSStatus CDRXV2DoubleSidePrintPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value& outSummary)
{
    // Cleared before anything can fail and set again only at the end, so a caller gets either a
    // complete summary or an empty value.
    outSummary = platform::Value();
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        const auto& codes = summaryCodes();
        std::vector<DataID> offered;
        DRX_CHECK(settings->getAutoSetupSummaryDataOptions(codes, static_cast<std::uint32_t>(codes.size()), offered));
        // Having no setting to list is an error, not an empty summary.
        DRX_REQUIRE(!offered.empty(), kDRXParamErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        for (const auto dataID : offered) {
            DRX_REQUIRE(dataID != 0, kDRXParamErr);
            const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
            // A line that cannot be made is only missing; the summary goes on.
            switch (dataID) {
            case drxDataID("OpAv"):
                (void)addOutputAdvancedSettingsTitleSummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("Bind"):
            case drxDataID("DPDT"):
            case drxDataID("IkDt"):
            case drxDataID("DrTm"):
            case drxDataID("Bklt"):
            case drxDataID("BlBd"):
                (void)addDoubleSidePrintFamilySummaryInfoByDataValue(key, summary, &order);
                break;
            case drxDataID("FDDT"):
            case drxDataID("FDID"):
            case drxDataID("FDDr"):
                (void)addFaceDownPrintFamilySummaryInfoByDataValue(key, summary, &order);
                break;
            default:
                (void)addSummaryInfoByDataValue(key, summary, &order);
                break;
            }
        }
        // The order array goes in last, once the loop has filled it.
        summary.set("Summary Display Order", order);
        outSummary = summary.frozenCopy();
    });
}

OSStatus CDRXV2DoubleSidePrintPanelObject::addDoubleSidePrintFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        // A mode that is off is a success that adds no line.
        if (!isOn(drxDataID("DSPr")))
            return;
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        // Both lines need "Bklt" on. With "DSPr" 1 and "Bklt" 0 this fails, the caller ignores the
        // status, and neither line appears.
        if (dataID == drxDataID("Bklt") || dataID == drxDataID("BlBd"))
            DRX_REQUIRE(isOn(drxDataID("Bklt")), kDRXParamErr);
        // The density and drying lines sit one level deeper: "IkDt" gets 1, "DPDT" gets 0.
        const std::int64_t indent = dataID == drxDataID("IkDt") || dataID == drxDataID("DrTm") ? 1 : 0;
        DRX_CHECK(addSummaryInfoByDataValueWithUnitNameAndIndent(key, summary, order, indent));
    });
}

OSStatus CDRXV2DoubleSidePrintPanelObject::addFaceDownPrintFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        // Double-sided printing wins here as well: with both modes on, only its family's lines are
        // added.
        if (!isOn(drxDataID("FDwn")) || isOn(drxDataID("DSPr")))
            return;
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        const std::int64_t indent = dataID == drxDataID("FDID") || dataID == drxDataID("FDDr") ? 1 : 0;
        DRX_CHECK(addSummaryInfoByDataValueWithUnitNameAndIndent(key, summary, order, indent));
    });
}

OSStatus CDRXV2DoubleSidePrintPanelObject::addOutputAdvancedSettingsTitleSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        // The title appears when either family can have lines, so it does not stand alone with
        // both modes off.
        if (isOn(drxDataID("DSPr")) || isOn(drxDataID("FDwn")))
            DRX_CHECK(addTitleSummaryInfoByDataValue(key, summary, order));
    });
}
