#include <calderin/CDRXV2DialogCloseButton.h>

#include <calderin/CDRXV2AlertPanel.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

#include <platform/ui/Application.h>

OSStatus CDRXV2DialogCloseButton::onClicked(platform::ui::UIObject*)
{
    OSStatus closed = kDRXNoErr;
    if (auto* controller = getPDEDialogViewController())
        closed = controller->closeFloatWindows();
    // A dialog that would not end because a pop-up message did not close would hold the user in it.
    platform::ui::Application::shared().stopModal();
    return closed == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

CDRXV2PDEDialogViewController* CDRXV2DialogCloseButton::getPDEDialogViewController() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2PDEDialogViewController*>(container->getPDEViewController()) : nullptr;
}

OSStatus CDRXV2DialogCloseButton::refuseCloseOverLimit(const char* titleKey, const char* messageKey)
{
    return drxStatus([&] {
        auto* controller = getPDEDialogViewController();
        DRX_REQUIRE(controller, kDRXMemFullErr);
        DRX_CHECK(controller->onUpdateControls(kDRXUpdateReasonShowAgain));
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string title;
        std::string message;
        std::string ok;
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(titleKey, &title, nullptr));
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption(messageKey, &message, nullptr));
        DRX_CHECK(localize->getLocalizeTitleStringByPPDOption("NVIJUI_OkButton", &ok, nullptr));
        auto alert = platform::makeRef<CDRXV2AlertPanel>();
        DRX_REQUIRE(alert, kDRXMemFullErr);
        DRX_CHECK(
            alert->onInitialize(CDRXV2AlertPanel::kWarningAlertStyle, title, message, ok, std::nullopt, std::nullopt));
        (void)alert->showAlertPanelWithResult();
    });
}
