/*
 * Builds the auto-setup summary of the print-setting panel: a dictionary of entries plus an array
 * that gives their display order. The data manager narrows a list of candidate data IDs to those
 * it offers, and each offered ID goes to the adder that suits it. Feed source has an extra rule
 * here, which may leave the entry out. The panel also has its view controller hide its dialog when
 * the panel itself is to hide.
 */
#include <calderin/CDRXV2PrintSettingPanelObject.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
#include <calderin/CDRXV2PrintSettingPDEViewController.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <vector>

namespace {

// Nib names whose single feed source is shown by the pane itself, not in the summary.
bool isFeedSourceShownByPane(const std::string& nibName)
{
    return nibName == "PrintSetting_C208.nib" || nibName == "PrintSetting_C209.nib";
}

} // namespace

// The base handles the hide first, and its failure ends the call. Without printer-status support,
// or without a print-setting controller, there is nothing more to do and the result is still
// success.
OSStatus CDRXV2PrintSettingPanelObject::onShouldHide(SNSPDEPanelObjectShouldHide* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onShouldHide(record));
        if (!isSupportPrinterStatusReply())
            return;
        auto* view = getPDEView();
        auto* controller = view ? dynamic_cast<CDRXV2PrintSettingPDEViewController*>(view->getPDEViewController()) : nullptr;
        if (controller)
            DRX_CHECK(controller->hideDialog());
    });
}

OSStatus CDRXV2PrintSettingPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value& outSummary)
{
    // Cleared up front and assigned only at the very end, so a failure on the way leaves the
    // caller an empty value, not a half-filled dictionary.
    outSummary = platform::Value();
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        std::string category;
        // A failed category lookup counts as "not MiniPhoto" and does not fail the summary.
        const bool miniPhoto = settings->getPrinterHelpCategory(category) == kDRXNoErr && category == "MiniPhoto";
        std::vector<DataID> offered;
        if (miniPhoto) {
            const std::vector<DataID> codes
                = { drxDataID("PSrc"), drxDataID("Medi"), drxDataID("EnhFinDe"), drxDataID("Ink_"), drxDataID("exmg") };
            DRX_CHECK(settings->getAutoSetupMiniPhotoSummaryDataOptions(codes, codes.size(), offered));
        } else {
            std::vector<DataID> codes = { drxDataID("FdSo"), drxDataID("Medi"), drxDataID("Qual"), drxDataID("Bdls"),
                drxDataID("exmg"), drxDataID("Ink_"), drxDataID("Hori") };
            // The three colour entries join the candidates only where the printer has no CMat
            // option.
            if (!settings->hasPPDOption(drxDataID("CMat")))
                codes.insert(codes.end(), { drxDataID("ECAv"), drxDataID("Brit"), drxDataID("Cont") });
            DRX_CHECK(settings->getAutoSetupSummaryDataOptions(codes, codes.size(), offered));
        }
        // An empty offer is an error, as is a zero ID in the loop below.
        DRX_REQUIRE(!offered.empty(), kDRXParamErr);
        for (const auto dataID : offered) {
            DRX_REQUIRE(dataID != 0, kDRXParamErr);
            const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID);
            if (dataID == drxDataID("exmg"))
                DRX_CHECK(addBorderlessFamilySummaryInfoByDataValue(key, summary, &order));
            else if (dataID == drxDataID("FdSo"))
                DRX_CHECK(addFeedSourceSummaryInfoByDataValue(key, summary, &order));
            else if (dataID == drxDataID("Brit") || dataID == drxDataID("Cont"))
                DRX_CHECK(addColorAdjustmentFamilySummaryInfoByDataValue(key, summary, &order));
            else if (dataID == drxDataID("ECAv"))
                DRX_CHECK(addTitleSummaryInfoByDataValue(key, summary, &order));
            else
                DRX_CHECK(addSummaryInfoByDataValue(key, summary, &order));
        }
        summary.set("Summary Display Order", order);
        outSummary = summary;
    });
}

OSStatus CDRXV2PrintSettingPanelObject::addFeedSourceSummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(settings->getDataRangeByDataID(drxDataID("FdSo"), range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        const auto available = range->getAvailableRangeCount();
        // Two or more available sources are always listed, none never. A single one depends on the
        // nib: with PrintSetting_C208.nib it is left out, with a nib not named in the helper it is
        // listed.
        if (available >= 2 || (available == 1 && !isFeedSourceShownByPane(getNibName())))
            DRX_CHECK(addSummaryInfoByDataValue(key, summary, order));
    });
}

OSStatus CDRXV2PrintSettingPanelObject::addBorderlessFamilySummaryInfoByDataValue(
    std::string_view key, platform::Value& summary, platform::Value* order)
{
    return addExpansionSummaryInfoByDataValue(key, summary, order);
}

CDRXV2PaperSettingInfoPrinterStatusDataManager* CDRXV2PrintSettingPanelObject::getPaperSettingInfoPrinterStatusDataManager() const
{
    // Null when the panel's status manager is of another kind; callers have to test for it.
    return dynamic_cast<CDRXV2PaperSettingInfoPrinterStatusDataManager*>(getPrinterStatusDataManager());
}
