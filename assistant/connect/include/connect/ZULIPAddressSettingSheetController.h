// The IP address sheet: the printer's TCP/IP setting, read-only until the user unlocks it; automatic or
// manual addressing, the three addresses, Undo to the default setting. A rejection names the faulty field.
#pragma once

#include <connect/ZULIPTextField.h>
#include <connect/ZULPrinterConnectionBaseSheetController.h>

#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/TextField.h>

// The sheet listens on two sides: to the bundle through the base, and to its own text fields as
// their delegate. The base uses enable_shared_from_this and the fields take a weak delegate, so
// the sheet has to be owned by a shared_ptr.
class ZULIPAddressSettingSheetController : public ZULPrinterConnectionBaseSheetController,
                                           public platform::ui::TextFieldDelegate {
public:
    ZULIPAddressSettingSheetController()
        : ZULPrinterConnectionBaseSheetController("ZULIPAddressSettingSheet")
    {
    }
    // The plain constructor leaves both settings null; this is the way to get a sheet that has
    // them.
    static std::shared_ptr<ZULIPAddressSettingSheetController> initWithNetworkSetting(
        std::shared_ptr<ZULNetworkSetting> current, std::shared_ptr<ZULNetworkSetting> defaultSetting);

    void rightButtonDidClicked() override;
    void changeButtonDidClick();
    void modeMatrixDidClick(unsigned tag);
    void restoreCurrentSettings();
    void restoreDefaultSettings();
    void updateControls() override;
    bool isSameSettingsWithDefaultUI() const;
    // A rejection does not close the sheet. The wait begun by the answer has to be stopped, or the
    // buttons stay off and the base's 60-second timeout ends the sheet as cancelled while the user
    // corrects the entry.
    void rejectTaskDidRecieved(const platform::Value& reply) override;
    // Which field changed does not matter: the three addresses have twelve parts in all, and an
    // edit in one of them refreshes the whole sheet.
    void controlTextDidChange(platform::ui::TextField&) override { updateControls(); }
    // The message of a rejection code; empty for an unknown code.
    static std::string messageForRejection(std::int64_t taskResult);

    bool isButtonRestore() const { return m_isButtonRestore; }
    // No member stores the mode; the two radio buttons hold it, so it can be read only once the
    // outlets are bound.
    unsigned selectedMode() const;
    const std::shared_ptr<ZULNetworkSetting>& currentNetworkSetting() const { return m_current; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    // ZULIPTextField::setStringValue() ignores text with fewer than four numbers: given "10.0.0",
    // a field keeps showing its previous address.
    void fill(const ZULNetworkSetting& setting);

    std::shared_ptr<ZULNetworkSetting> m_current;
    std::shared_ptr<ZULNetworkSetting> m_default;
    bool m_isButtonRestore = false;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    std::shared_ptr<platform::ui::Button> m_autoRadio;
    std::shared_ptr<platform::ui::Button> m_manualRadio;
    std::shared_ptr<platform::ui::Box> m_manualIPBox;
    std::shared_ptr<ZULTextField> m_ipAddressLabel;
    std::shared_ptr<ZULTextField> m_subnetMaskLabel;
    std::shared_ptr<ZULTextField> m_gatewayLabel;
    std::shared_ptr<ZULIPTextField> m_ipAddressTextField;
    std::shared_ptr<ZULIPTextField> m_subnetMaskTextField;
    std::shared_ptr<ZULIPTextField> m_gatewayTextField;
    std::shared_ptr<ZULButton> m_changeButton;
};
