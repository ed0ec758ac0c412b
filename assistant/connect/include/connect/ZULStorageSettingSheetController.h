// The storage sheet: read-write (1) or read-only (0) access to the printer's shared storage.
#pragma once

#include <connect/ZULPrinterConnectionBaseSheetController.h>

#include <torvane/ZULTextField.h>

#include <platform/ui/Button.h>

class ZULStorageSettingSheetController : public ZULPrinterConnectionBaseSheetController {
public:
    ZULStorageSettingSheetController()
        : ZULPrinterConnectionBaseSheetController("ZULStorageSettingSheet")
    {
    }
    static std::shared_ptr<ZULStorageSettingSheetController> initWithMode(std::int64_t mode);
    void storageModeRadioMarixDidClick(std::int64_t tag);
    void rightButtonDidClicked() override;
    std::int64_t mode() const { return m_mode; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    std::int64_t m_mode = 1;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    std::shared_ptr<platform::ui::Button> m_readWriteRadio;
    std::shared_ptr<platform::ui::Button> m_readOnlyRadio;
};
