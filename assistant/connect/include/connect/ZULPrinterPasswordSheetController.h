// The printer-password sheet: the printer's administrator password, at most 20 characters; a wrong
// password keeps the sheet open with the mismatch alert.
#pragma once

#include <connect/ZULPrinterConnectionBaseSheetController.h>

#include <torvane/ZULTextField.h>

#include <tessel/QBLimitTextField.h>

class ZULPrinterPasswordSheetController : public ZULPrinterConnectionBaseSheetController {
public:
    static constexpr std::size_t maximumLength = 20;

    ZULPrinterPasswordSheetController()
        : ZULPrinterConnectionBaseSheetController("ZULPrinterPasswordSheet")
    {
    }
    void rightButtonDidClicked() override;
    void rejectTaskDidRecieved(const platform::Value& reply) override;
    const std::shared_ptr<QBLimitTextField>& passwordTextField() const { return m_passwordTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ZULTextField> m_passwordMessageTextField;
    std::shared_ptr<ZULTextField> m_passwordLabelTextField;
    std::shared_ptr<QBLimitTextField> m_passwordTextField;
};
