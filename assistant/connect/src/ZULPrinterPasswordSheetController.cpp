/*
 * Collects a printer password on a sheet and hands it to the shared ZULNetSetupManager when the
 * right button is clicked. From then on the sheet waits; a rejection shows an alert and ends the
 * waiting, so the same sheet can take another password. Both set-up overrides call the base class
 * first and then add the password outlets and texts.
 */
#include <connect/ZULPrinterPasswordSheetController.h>

#include <tessel/QBAlert.h>

#include <platform/ui/OutletBinder.h>

namespace {
constexpr const char* section = "NWSettingAdminConfirm";
std::string text(const char* key, const char* inSection = section) { return ZULBaseViewController::localizedString(key, inSection); }
}

void ZULPrinterPasswordSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULPrinterConnectionBaseSheetController::bindOutlets(binder);
    binder.bind("passwordMessageTextField", m_passwordMessageTextField)
        .bind("passwordLabelTextField", m_passwordLabelTextField)
        .bind("passwordTextField", m_passwordTextField);
}

void ZULPrinterPasswordSheetController::windowDidLoad()
{
    ZULPrinterConnectionBaseSheetController::windowDidLoad();
    m_passwordMessageTextField->setStringValue(text("LABEL_PASSWD"));
    m_passwordLabelTextField->setStringValue(text("LABEL_PASSWD2"));
    m_passwordTextField->setMaxLength(maximumLength);
}

void ZULPrinterPasswordSheetController::rightButtonDidClicked()
{
    // Waiting starts before the password is handed over, so a rejection that comes back during the
    // call already has a wait to end.
    waitForEnd();
    ZULNetSetupManager::sharedManager()->confirmPassword(m_passwordTextField->stringValue());
}

void ZULPrinterPasswordSheetController::rejectTaskDidRecieved(const platform::Value&)
{
    QBAlert::alertWithMessageText(text("TITLE_WIRELESS_SECURITY_AUTO"), text("MSG_ERROR_SETDETAIL_NOMATCH_PASSWD"),
        text("BUTTON_OK", "NWSettingButton"), "");
    stopWaitingForEnd();
}
