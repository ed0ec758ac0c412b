/*
 * Starts the OS control timer when the output bin pane is about to show, and builds its automatic
 * set-up summary from output bin, output method and staple options. The summary is a dictionary of
 * entries plus a "Summary Display Order" array, filled in the order in which the options are
 * offered.
 */
#include <calderin/CDRXV2OutputBinPanelObject.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

OSStatus CDRXV2OutputBinPanelObject::onWillShow(SNSPDEPanelObjectWillShow* record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEPanelObject::onWillShow(record));
        startOSControlTimer();
    });
}

OSStatus CDRXV2OutputBinPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value& outSummary)
{
    // Cleared first, so a failure further down leaves an empty value. No offered options at all
    // counts as a failure.
    outSummary = platform::Value();
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        const std::vector<DataID> codes = { drxDataID("OBin"), drxDataID("OMth"), drxDataID("Stpl") };
        std::vector<DataID> offered;
        DRX_CHECK(settings->getAutoSetupSummaryDataOptions(codes, static_cast<std::uint32_t>(codes.size()), offered));
        DRX_REQUIRE(!offered.empty(), kDRXParamErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        for (const auto dataID : offered) {
            DRX_REQUIRE(dataID != 0, kDRXParamErr);
            (void)addSummaryInfoByDataValue(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), summary, &order);
        }
        summary.set("Summary Display Order", order);
        // The caller receives a frozen copy, made after the order array has been stored.
        outSummary = summary.frozenCopy();
    });
}
