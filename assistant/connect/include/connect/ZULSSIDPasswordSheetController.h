// The SSID-password sheet: the password of a Wi-Fi network, 5 or 8 to 64 characters; OK ends the sheet
// with code 1, Cancel with 0.
#pragma once

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULTextField.h>

#include <tessel/QBLimitTextField.h>

#include <memory>

class ZULSSIDPasswordSheetController : public ZULBaseSheetController,
                                       public platform::ui::TextFieldDelegate,
                                       public std::enable_shared_from_this<ZULSSIDPasswordSheetController> {
public:
    static constexpr std::size_t maximumLength = 64;

    ZULSSIDPasswordSheetController()
        : ZULBaseSheetController("ZULSSIDPasswordSheet")
    {
    }
    static std::shared_ptr<ZULSSIDPasswordSheetController> initWithSSID(std::string ssid);
    static bool isValidPassword(const std::string& password);
    void okButtonDidClick();
    void cancelButtonDidClick();
    void controlTextDidChange(platform::ui::TextField&) override;
    const std::string& ssid() const { return m_ssid; }
    const std::shared_ptr<QBLimitTextField>& passwordTextField() const { return m_passwordTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    std::string m_ssid;
    std::shared_ptr<ZULTextField> m_messageTitleTextField;
    std::shared_ptr<ZULTextField> m_passwordTitleTextField;
    std::shared_ptr<QBLimitTextField> m_passwordTextField;
    std::shared_ptr<ZULButton> m_cancelButton;
    std::shared_ptr<ZULButton> m_okButton;
};
