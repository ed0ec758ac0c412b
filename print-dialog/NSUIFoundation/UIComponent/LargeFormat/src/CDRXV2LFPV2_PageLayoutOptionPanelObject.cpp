/*
 * Stops a print job whose enlarged size is over the limit, and writes the page layout pane's lines
 * of the print summary. Before printing, the panel object asks its view controller about the size
 * fields and either lets the parent class go on or refuses and shows an alert. For the summary,
 * addSummaryInfo receives one option key at a time and routes it by data ID to the expand page,
 * margin or general handling. Which lines appear depends on the current settings, so a key may
 * succeed and add nothing.
 */
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPanelObject.h>

#include <calderin/CDRXV2AlertPanel.h>
#include <calderin/CDRXV2LFPV2_ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Math.h>

#include <cstdio>

namespace {

// These two select which text getLocalizeStringWithType returns for a key: the name of the option
// or its current choice.
constexpr std::int32_t localizedTitle = 1;
constexpr std::int32_t localizedChoice = 2;

} // namespace

OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::onShouldPrint(SNSPDEPanelObjectShouldPrint* record)
{
    // While the pane's view isn't shown its fields aren't checked, and the parent class alone
    // decides.
    if (!isShowPDEView())
        return CDRXV2LFPV2_PDEPanelObject::onShouldPrint(record);
    auto* controller = getLFPV2PageLayoutOptionPDEViewController();
    if (!controller || !controller->isLimitOverInputWithExpandSizeControls())
        return CDRXV2LFPV2_PDEPanelObject::onShouldPrint(record);
    // A size beyond what the printer can print is never sent, even when the alert cannot be shown; the
    // job is not prepared either, so the pane keeps its status updates.
    if (record)
        record->mAnswer = false;
    // The refusal is already recorded in the record, so this status tells only whether the alert
    // worked.
    return showOverPrintableSizeAlert();
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::showOverPrintableSizeAlert()
{
    // All three texts are fetched before the panel is made, so a missing text ends the call with
    // no alert on screen.
    return drxStatus([&] {
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string title;
        std::string message;
        std::string ok;
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_Alert_OverPrintableSize", &title, nullptr));
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_Alert_ChangeOutputSize", &message, nullptr));
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_OkButton", &ok, nullptr));
        auto alert = platform::makeRef<CDRXV2AlertPanel>();
        DRX_REQUIRE(alert, kDRXMemFullErr);
        DRX_CHECK(
            alert->onInitialize(CDRXV2AlertPanel::kWarningAlertStyle, title, message, ok, std::nullopt, std::nullopt));
        // Any result other than 0 from the alert is reported as an error.
        DRX_REQUIRE(alert->showAlertPanelWithResult() == 0, kDRXParamErr);
    });
}

CDRXV2LFPV2_PageLayoutOptionPDEViewController*
CDRXV2LFPV2_PageLayoutOptionPanelObject::getLFPV2PageLayoutOptionPDEViewController() const
{
    auto* view = getPDEView();
    // Null when there is no view yet or when its controller is of another class; onShouldPrint
    // then takes the ordinary path.
    return view ? dynamic_cast<CDRXV2LFPV2_PageLayoutOptionPDEViewController*>(view->getPDEViewController()) : nullptr;
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::addSummaryInfo(
    std::string_view key, platform::Value& summary, platform::Value& orderList)
{
    switch (UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key)) {
    // Zero stands for a key without a data ID. The error ends the whole summary, not just this
    // line.
    case 0:
        return kDRXParamErr;
    case drxDataID("RFitSide"):
    case drxDataID("OPapInfo"):
    case drxDataID("OPapFitT"):
    case drxDataID("ESizePer"):
    case drxDataID("ESizeTyp"):
    case drxDataID("ExpaPurp"):
        return addExpandPageSummaryInfoByDataValue(key, summary, &orderList);
    case drxDataID("exmg"):
    case drxDataID("OMAL"):
        return addExpandMarginSummaryInfoByDataValue(key, summary, &orderList);
    default:
        return addSummaryInfoByDataValue(key, summary, &orderList);
    }
}

// Adds the line that fits the chosen purpose, then asks for the group's heading. With "ExpaPage"
// at 0 the group is left out and the call still succeeds.
OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::addExpandPageSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        std::int64_t expand = 0;
        std::int64_t purpose = 0;
        DRX_CHECK(settings->getDataByDataID(drxDataID("ExpaPage"), expand));
        DRX_CHECK(settings->getDataByDataID(drxDataID("ExpaPurp"), purpose));
        if (expand == 0)
            return;
        // At most one key of the group gets a line: "RFitSide" for purpose 0, "ESizeTyp" for
        // purpose 1, "OPapInfo" for purpose 2. The other keys sent here, such as "ESizePer", add
        // no line of their own.
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        if ((dataID == drxDataID("RFitSide") && purpose == 0) || (dataID == drxDataID("OPapInfo") && purpose == 2))
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
        else if (dataID == drxDataID("ESizeTyp") && purpose == 1)
            DRX_CHECK(addExpandPageSummaryInfoByDataValueWithIndent(key, summary, order, 1));
        std::string heading;
        DRX_CHECK(localize->getLocalizeTitleStringByDataID(drxDataID("ExpaPage"), &heading, nullptr));
        // Reached for every key of the group while expansion is on, so one summary can ask for the
        // same heading several times.
        CDRXV2LFPV2_ExtensionSettingPanelObject::addSummaryGroupHeading(summary, order, heading);
    });
}

// Adds a line whose value is the localized choice followed by the resulting size in brackets. The
// stored setting is a percentage even when the user works with a width or height, so for those
// types it is turned into a length of the paper's side.
OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::addExpandPageSummaryInfoByDataValueWithIndent(
    std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent)
{
    return drxStatus([&] {
        DRX_REQUIRE(!key.empty(), kDRXMemFullErr);
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        // The statuses of the two reads below are dropped, so both values start from a defined
        // invalid value.
        std::int64_t purpose = kDRXInvalidDataValue;
        std::int64_t type = kDRXInvalidDataValue;
        (void)settings->getDataByDataID(drxDataID("ExpaPurp"), purpose);
        (void)settings->getDataByDataID(drxDataID("ESizeTyp"), type);
        if (purpose != 1)
            return;
        std::string percentText;
        DRX_CHECK(settings->getStringDataByDataID(drxDataID("ESizePer"), percentText));
        const double percent = platform::Value(percentText).toReal();
        // Stays 1 for type 2, so the percentage itself is printed.
        double factor = 1.0;
        std::string unit;
        if (type == 2) {
            DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_SizePerc_Unit", &unit, nullptr));
        } else if (type == 0 || type == 1) {
            PMRect paper;
            PMRect page;
            DRX_CHECK(settings->getUnadjustedPaperRect(paper, page));
            // Type 0 measures the paper's width, type 1 its height. The page rectangle is filled
            // by the same call but not used.
            const double points = type == 0 ? paper.right - paper.left : paper.bottom - paper.top;
            const bool centimetres = UDRXV2Env::isCentimetersAppleMeasurementUnits();
            const double length = centimetres ? UDRXV2Math::pixelToCM(points, 72) : UDRXV2Math::pixelToInch(points, 72);
            DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(
                UDRXV2Env::getAppleMeasurementUnits().value_or(centimetres ? "Centimeters" : "Inches"), &unit, nullptr));
            // Length for one percent. A width of 612 points is 8.5 inches at 72 points to the
            // inch, which makes the factor 0.085, and 200 percent then prints as 17.00.
            factor = length / 100.0;
        }
        std::string title;
        std::string value;
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, key, title) == kDRXNoErr, kDRXMemFullErr);
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedChoice, key, value) == kDRXNoErr, kDRXMemFullErr);
        char size[64];
        std::snprintf(size, sizeof size, " (%.2f ", factor * percent);
        // The unit is joined as a string outside the fixed buffer, so a long translation can't be
        // cut off by it.
        value += size + unit + ")";
        // Four spaces for each indent level; zero or a negative indent adds none. The indented
        // text is both the dictionary key and the order entry, and the two must stay identical for
        // the line to be found.
        const std::string line = std::string(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ') + title;
        summary.set(line, value);
        if (order)
            order->append(line);
    });
}

OSStatus CDRXV2LFPV2_PageLayoutOptionPanelObject::addExpandMarginSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t borderless = 0;
        DRX_CHECK(settings->getDataByDataID(drxDataID("Bdls"), borderless));
        // Without borderless printing the margin keys are skipped and the call still succeeds.
        if (borderless == 1)
            DRX_CHECK(addSummaryInfoByDataValueWithIndent(key, summary, order, 1));
    });
}
