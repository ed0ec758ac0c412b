#include <calderin/CDRXV2RollPaperWidthPopupButton.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2SettingMenus.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/UDRXV2String.h>

namespace {

constexpr DataID kRollPaperWidth = drxDataID("RoWd");
constexpr DataID kAutoRotate = drxDataID("ARot");
constexpr std::int32_t kRollPaperWidthMenuKind = 5;

} // namespace

OSStatus CDRXV2RollPaperWidthPopupButton::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PopupButton::onCreateFinish(record));
        // A driver without roll widths leaves the menu empty, and the refresh hides the popup; failing the
        // creation would cost the whole pane.
        (void)updateRollPaperWidthMenu();
    });
}

OSStatus CDRXV2RollPaperWidthPopupButton::updateRollPaperWidthMenu()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        auto* uiManager = system ? system->getNSUIManager() : nullptr;
        DRX_REQUIRE(uiManager, kDRXMemFullErr);
        DRX_CHECK(uiManager->buildUIMenu(kRollPaperWidthMenuKind, getControlMenu()));
    });
}

OSStatus CDRXV2RollPaperWidthPopupButton::createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu)
{
    auto menu = platform::makeRef<CDRXV2RollPaperWidthMenu>();
    if (!menu)
        return kDRXMemFullErr;
    outMenu = std::move(menu);
    return kDRXNoErr;
}

CDRXV2PrinterStatusDataManager* CDRXV2RollPaperWidthPopupButton::getPaperSettingStatus() const
{
    auto* panel = getPDEPanelObject();
    if (!panel || !panel->isSupportPrinterStatusReply())
        return nullptr;
    // Every status model applies the printer's roll width; a two-roll printer's applies the roll in use.
    return getPrinterStatusDataManager();
}

OSStatus CDRXV2RollPaperWidthPopupButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        if (auto* status = getPaperSettingStatus();
            status && !status->isDisconnectedFromPrinter() && status->HasStatusReplyRollPaperWidth()) {
            std::int64_t autoRotate = 0;
            if (info.mDataArrayP && info.mDataArrayP->findDataValue(kAutoRotate, autoRotate) == kDRXNoErr
                && autoRotate == 1)
                DRX_CHECK(queueRollPaperWidthApplied());
        }
        DRX_CHECK(CDRXV2PopupButton::updateControlData(info));
    });
}

OSStatus CDRXV2RollPaperWidthPopupButton::queueRollPaperWidthApplied()
{
    // Written inside the refresh, the width would pass by the controls refreshed before this one: it is
    // written once the refresh has ended, and the pane refreshed for what it changed as for a click. The
    // status model writes it, so that it knows the width it applied.
    return queueChangeDataAfterRefresh(kRollPaperWidth, [alive = weakSelf()] {
        auto self = alive.lock();
        auto* status = self ? static_cast<CDRXV2RollPaperWidthPopupButton*>(*self)->getPaperSettingStatus() : nullptr;
        return status && status->setRollPaperWidthApplicableDataValue();
    });
}

OSStatus CDRXV2RollPaperWidthTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* settings = getPDEDataManager();
        auto* localize = settings ? settings->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(kRollPaperWidth, &caption, nullptr));
        const auto shown = UDRXV2String::stringWithOmitCharactersString(caption, std::string("\t"), std::string(" "));
        DRX_REQUIRE(shown, kDRXParamErr);
        DRX_CHECK(setControlTitle(*shown));
    });
}
