#include <connect/ZULIPAddressSettingSheetController.h>

#include <tessel/QBAlert.h>

#include <platform/ui/OutletBinder.h>

using platform::ui::ControlState;

namespace {
constexpr const char* section = "NWSettingTCPIP";
std::string text(const char* key, const char* inSection = section) { return ZULBaseViewController::localizedString(key, inSection); }
}

std::shared_ptr<ZULIPAddressSettingSheetController> ZULIPAddressSettingSheetController::initWithNetworkSetting(
    std::shared_ptr<ZULNetworkSetting> current, std::shared_ptr<ZULNetworkSetting> defaultSetting)
{
    auto sheet = make<ZULIPAddressSettingSheetController>();
    sheet->m_current = std::move(current);
    sheet->m_default = std::move(defaultSetting);
    return sheet;
}

void ZULIPAddressSettingSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULPrinterConnectionBaseSheetController::bindOutlets(binder);
    binder.bind("descriptionTextField", m_descriptionTextField)
        .bind("autoRadio", m_autoRadio)
        .bind("manualRadio", m_manualRadio)
        .bind("manualIPBox", m_manualIPBox)
        .bind("ipAddressLabel", m_ipAddressLabel)
        .bind("subnetMaskLabel", m_subnetMaskLabel)
        .bind("gatewayLabel", m_gatewayLabel)
        .bind("ipAddressTextField", m_ipAddressTextField)
        .bind("subnetMaskTextField", m_subnetMaskTextField)
        .bind("gatewayTextField", m_gatewayTextField)
        .bind("changeButton", m_changeButton)
        .action("autoRadioDidClick", [this](platform::ui::UIObject&) { modeMatrixDidClick(ZULNetworkSetting::Automatic); })
        .action("manualRadioDidClick", [this](platform::ui::UIObject&) { modeMatrixDidClick(ZULNetworkSetting::Manual); })
        .action("changeButtonDidClick", [this](platform::ui::UIObject&) { changeButtonDidClick(); });
}

void ZULIPAddressSettingSheetController::windowDidLoad()
{
    ZULPrinterConnectionBaseSheetController::windowDidLoad();
    // Every edit of a part refreshes the controls; the parts are named after their field.
    for (const auto& field : { m_ipAddressTextField, m_subnetMaskTextField, m_gatewayTextField }) {
        field->setPartDelegate(std::dynamic_pointer_cast<platform::ui::TextFieldDelegate>(shared_from_this()));
        for (std::size_t index = 0; index < field->parts().size(); ++index)
            field->parts()[index]->setIdentifier(field->identifier() + std::to_string(index + 1));
    }
    restoreCurrentSettings();
    m_descriptionTextField->setStringValue(text("LABEL_TCPIP"), 100);
    m_autoRadio->setTitle(text("RADIO_TCPIP_AUTO"));
    m_manualRadio->setTitle(text("RADIO_TCPIP_MANUAL"));
    m_ipAddressLabel->setStringValue(text("LABEL_TCPIP_IP"), 100);
    m_subnetMaskLabel->setStringValue(text("LABEL_TCPIP_SUBNET"), 100);
    m_gatewayLabel->setStringValue(text("LABEL_TCPIP_GATEWAY"), 100);
    updateControls();
}

unsigned ZULIPAddressSettingSheetController::selectedMode() const
{
    if (m_autoRadio && m_autoRadio->state() == ControlState::On)
        return ZULNetworkSetting::Automatic;
    if (m_manualRadio && m_manualRadio->state() == ControlState::On)
        return ZULNetworkSetting::Manual;
    return 0;
}

void ZULIPAddressSettingSheetController::fill(const ZULNetworkSetting& setting)
{
    m_autoRadio->setState(setting.mode == ZULNetworkSetting::Automatic ? ControlState::On : ControlState::Off);
    m_manualRadio->setState(setting.mode == ZULNetworkSetting::Manual ? ControlState::On : ControlState::Off);
    m_ipAddressTextField->setStringValue(setting.ipAddress);
    m_subnetMaskTextField->setStringValue(setting.subnetMask);
    m_gatewayTextField->setStringValue(setting.gateway);
}

void ZULIPAddressSettingSheetController::restoreCurrentSettings()
{
    if (!m_current)
        return;
    fill(*m_current);
    m_isButtonRestore = m_current->isRestore;
}

void ZULIPAddressSettingSheetController::restoreDefaultSettings()
{
    if (!m_default || !m_current)
        return;
    fill(*m_default);
    m_current->mode = m_default->mode;
    m_current->ipAddress = m_ipAddressTextField->stringValue();
    m_current->subnetMask = m_subnetMaskTextField->stringValue();
    m_current->gateway = m_gatewayTextField->stringValue();
}

void ZULIPAddressSettingSheetController::modeMatrixDidClick(unsigned tag)
{
    m_autoRadio->setState(tag == ZULNetworkSetting::Automatic ? ControlState::On : ControlState::Off);
    m_manualRadio->setState(tag == ZULNetworkSetting::Manual ? ControlState::On : ControlState::Off);
    updateControls();
}

bool ZULIPAddressSettingSheetController::isSameSettingsWithDefaultUI() const
{
    auto mode = selectedMode();
    if (mode == 0 || !m_default || mode != m_default->mode)
        return false;
    if (mode == ZULNetworkSetting::Automatic)
        return true;
    return m_ipAddressTextField->stringValue() == m_default->ipAddress
        && m_subnetMaskTextField->stringValue() == m_default->subnetMask
        && m_gatewayTextField->stringValue() == m_default->gateway;
}

void ZULIPAddressSettingSheetController::updateControls()
{
    if (!m_autoRadio)
        return;
    m_autoRadio->setEnabled(m_isButtonRestore);
    m_manualRadio->setEnabled(m_isButtonRestore);
    m_changeButton->setTitle(text(m_isButtonRestore ? "BUTTON_UNDO" : "BUTTON_TCPIP_EDIT"), 0);
    m_changeButton->setEnabled(!(m_isButtonRestore && isSameSettingsWithDefaultUI()));
    m_manualIPBox->setHidden(selectedMode() != ZULNetworkSetting::Manual);
    for (const auto& field : { m_ipAddressTextField, m_subnetMaskTextField, m_gatewayTextField })
        field->setIsEnabled(m_isButtonRestore);
    // The captions read as greyed with the fields they name.
    auto captionColor = m_isButtonRestore ? platform::ui::Color::controlText() : platform::ui::Color::disabledControlText();
    for (const auto& label : { m_ipAddressLabel, m_subnetMaskLabel, m_gatewayLabel })
        label->setTextColor(captionColor);
}

void ZULIPAddressSettingSheetController::changeButtonDidClick()
{
    if (!m_isButtonRestore) {
        auto answer = QBAlert::alertWithMessageText(text("MSG_QUESTION_TCPIP_SETTING", "NWSettingTCPIPConfirm"), "",
            text("TEXT_YES", "NWSettingButton"), text("TEXT_NO", "NWSettingButton"));
        if (answer == QBAlert::defaultButtonResponse)
            m_isButtonRestore = true;
    } else {
        restoreDefaultSettings();
    }
    updateControls();
}

void ZULIPAddressSettingSheetController::rightButtonDidClicked()
{
    waitForEnd();
    ZULNetworkSetting setting;
    setting.ipAddress = m_ipAddressTextField->stringValue();
    setting.subnetMask = m_subnetMaskTextField->stringValue();
    setting.gateway = m_gatewayTextField->stringValue();
    setting.mode = selectedMode();
    setting.isRestore = m_isButtonRestore;
    ZULNetSetupManager::sharedManager()->confirmIPAddress(setting);
}

std::string ZULIPAddressSettingSheetController::messageForRejection(std::int64_t taskResult)
{
    static const char* const keys[] = { "MSG_ILLEGAL_IP", "MSG_ILLEGAL_SUBNET", "MSG_ILLEGAL_GATEWAY",
        "MSG_ILLEGAL_IP_PARE", "MSG_ILLEGAL_IP_PARE2", "MSG_ILLEGAL_GATEWAY_PARE" };
    if (taskResult > -2000 || taskResult < -2005)
        return {};
    return text(keys[-2000 - taskResult], "NWSettingTCPIPError");
}

void ZULIPAddressSettingSheetController::rejectTaskDidRecieved(const platform::Value& reply)
{
    auto code = reply.get("TaskResult").toInteger(0);
    QBAlert::alertWithMessageText(messageForRejection(code), "", text("Q_FailureBtn", "ForMac"), "");
    stopWaitingForEnd();
}
