/*
 * Asks for the password of one named Wi-Fi network and ends with return code 1 for OK or 0 for
 * Cancel. A single length rule, isValidPassword, decides both whether OK is enabled after each
 * edit and whether a click on it may end the sheet. The network name has to be set through
 * initWithSSID before the window loads, because the message is built from it then.
 */
#include <connect/ZULSSIDPasswordSheetController.h>

#include <torvane/ZULBaseViewController.h>

#include <tessel/QBString.h>

#include <platform/ui/OutletBinder.h>

std::shared_ptr<ZULSSIDPasswordSheetController> ZULSSIDPasswordSheetController::initWithSSID(std::string ssid)
{
    auto sheet = make<ZULSSIDPasswordSheetController>();
    sheet->m_ssid = std::move(ssid);
    return sheet;
}

bool ZULSSIDPasswordSheetController::isValidPassword(const std::string& password)
{
    auto length = password.size();
    // Lengths of 5 and of 8 up to maximumLength pass; 6 and 7 do not. size() counts bytes, not
    // characters.
    return length == 5 || (length >= 8 && length <= maximumLength);
}

void ZULSSIDPasswordSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("messageTitleTextField", m_messageTitleTextField)
        .bind("passwordTitleTextField", m_passwordTitleTextField)
        .bind("passwordTextField", m_passwordTextField)
        .bind("cancelButton", m_cancelButton)
        .bind("okButton", m_okButton)
        .action("okButtonDidClick", [this](platform::ui::UIObject&) { okButtonDidClick(); })
        .action("cancelButtonDidClick", [this](platform::ui::UIObject&) { cancelButtonDidClick(); });
}

void ZULSSIDPasswordSheetController::windowDidLoad()
{
    auto message = ZULBaseViewController::localizedString("PLS_PW", "ifs_input");
    QBString::replaceOccurrencesOfStringInTarget(message, "%s", m_ssid);
    m_messageTitleTextField->setStringValue(message, 103);
    m_passwordTitleTextField->setStringValue(ZULBaseViewController::localizedString("INP_PW", "ifs_input"), 100);
    m_cancelButton->setTitle(ZULBaseViewController::localizedString("BUTTON_CANCEL", "NWSettingButton"), 0);
    m_okButton->setTitle(ZULBaseViewController::localizedString("BUTTON_OK", "NWSettingButton"), 0);
    m_passwordTextField->setMaxLength(maximumLength);
    m_passwordTextField->setLimitDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(shared_from_this()));
    // OK starts disabled because no edit has been reported yet; controlTextDidChange decides from
    // the first edit on.
    m_okButton->setEnabled(false);
}

void ZULSSIDPasswordSheetController::controlTextDidChange(platform::ui::TextField&)
{
    m_okButton->setEnabled(isValidPassword(m_passwordTextField->stringValue()));
}

void ZULSSIDPasswordSheetController::okButtonDidClick()
{
    // The rule is applied again here, so return code 1 implies a valid length however the action
    // was reached.
    if (isValidPassword(m_passwordTextField->stringValue()))
        endSheetWithReturnCode(1);
}

void ZULSSIDPasswordSheetController::cancelButtonDidClick() { endSheetWithReturnCode(0); }
