/*
 * Text fields whose text is looked up by the localize manager instead of being the raw setting.
 * updateControlData runs the base update and then sets the title from getLocalizeString, which the
 * variants for print quality and weaving answer in their own way.
 */
#include <calderin/CDRXV2LocalizeKeyTextField.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

namespace {

// Raises kDRXMemFullErr when there is no data manager or localize manager, so it must be called
// inside drxStatus.
CDRXV2LocalizeManager& localizeOf(const CDRXV2Control& control)
{
    auto* dataManager = control.getPDEDataManager();
    auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
    DRX_REQUIRE(localize, kDRXMemFullErr);
    return *localize;
}

} // namespace

OSStatus CDRXV2LocalizeKeyTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        // The base goes first; the localized text set below then replaces whatever title it
        // leaves.
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        std::string text;
        DRX_CHECK(getLocalizeString(text));
        DRX_CHECK(setControlTitle(text));
    });
}

OSStatus CDRXV2LocalizeKeyTextField::getLocalizeString(std::string& outString)
{
    return drxStatus([&] { DRX_CHECK(localizeOf(*this).getLocalizeStringWithType(3, mLocalizeKeyDataID, outString)); });
}

OSStatus CDRXV2PrintQualityLocalizeTextField::getLocalizeString(std::string& outString)
{
    return drxStatus([&] {
        DRX_CHECK(localizeOf(*this).getLocalizeCurrrentDataStringByDataID(drxDataID("Qual"), &outString, nullptr));
    });
}

OSStatus CDRXV2FibrolatchLocalizeTextField::getLocalizeString(std::string& outString)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::int64_t weaving = 0;
        DRX_CHECK(dataManager->getDataByDataID(drxDataID("Weav"), weaving));
        std::int64_t second = 0;
        // The second setting is optional: if it can't be read it counts as 0.
        if (dataManager->getDataByDataID(drxDataID("FWea"), second) != kDRXNoErr)
            second = 0;
        // "Weav" decides first: any value but 1 gives NVIJUI_Weav_0, whatever "FWea" holds. With
        // "Weav" at 1, "FWea" at 1 gives NVIJUI_Weav_2 and any other value NVIJUI_Weav_1.
        const char* key = weaving != 1 ? "NVIJUI_Weav_0" : second == 1 ? "NVIJUI_Weav_2" : "NVIJUI_Weav_1";
        DRX_CHECK(localizeOf(*this).getLocalizeStringWithType(4, key, outString));
    });
}
