/*
 * Builds the automatic set-up summary of the extension settings for printers in the "MiniPhoto"
 * help category, with "REye" as the sole candidate. The result is cleared first and assigned last,
 * so a failure on the way leaves the caller an empty value and not a partial summary.
 */
#include <calderin/CDRXV2ExtensionSettingPanelObject.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <vector>

OSStatus CDRXV2ExtensionSettingPanelObject::getAutoSetupSummaryInfoDictionary(platform::Value& outSummary)
{
    outSummary = platform::Value();
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        auto summary = platform::Value::dictionary();
        auto order = platform::Value::array();
        std::string category;
        DRX_CHECK(settings->getPrinterHelpCategory(category));
        // Other categories end with kDRXParamErr, as does an empty list of offered options.
        DRX_REQUIRE(category == "MiniPhoto", kDRXParamErr);
        const std::vector<DataID> codes = { drxDataID("REye") };
        std::vector<DataID> offered;
        DRX_CHECK(settings->getAutoSetupMiniPhotoSummaryDataOptions(codes, codes.size(), offered));
        DRX_REQUIRE(!offered.empty(), kDRXParamErr);
        for (const auto dataID : offered) {
            DRX_REQUIRE(dataID != 0, kDRXParamErr);
            // A failure to add one entry fails the whole summary, unlike in the output bin panel,
            // where it is passed over.
            DRX_CHECK(
                addSummaryInfoByDataValue(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID), summary, &order));
        }
        summary.set("Summary Display Order", order);
        outSummary = summary;
    });
}
