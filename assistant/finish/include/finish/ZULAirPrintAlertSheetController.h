// The question of the print-queue page: create the maker's queue (mode 1, no queue of the model yet), or
// replace the model's driverless queue by the maker's queue or keep it (mode 2). The sheet ends with 1
// when a queue is ready or the driverless one is kept, 0 when the queue could not be made.
#pragma once

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/ProgressIndicator.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZULAirPrintAlertSheetController : public ZULBaseSheetController,
                                        public std::enable_shared_from_this<ZULAirPrintAlertSheetController> {
public:
    enum Mode { NoQueue = 1, AirPrintQueueOnly = 2 };
    enum Type { USB = 1, Network = 2 };
    using Block = std::function<void()>;

    static constexpr std::chrono::seconds searchInterval { 20 };

    ZULAirPrintAlertSheetController(int mode, int type, std::string deviceID)
        : ZULBaseSheetController("ZULAirPrintAlertSheet")
        , m_mode(mode)
        , m_type(type)
        , m_deviceID(std::move(deviceID))
    {
    }
    ~ZULAirPrintAlertSheetController() override;

    static std::shared_ptr<ZULAirPrintAlertSheetController> initWithMode(int mode, int type, std::string deviceID)
    {
        return make<ZULAirPrintAlertSheetController>(mode, type, std::move(deviceID));
    }
    int mode() const { return m_mode; }
    int type() const { return m_type; }
    const std::string& deviceID() const { return m_deviceID; }

    void rightButtonDidClicked();
    void leftButtonDidClicked();
    void addPrinterToPrintCenter(const std::string& deviceID, Block success, Block failure);
    // Why the last queue could not be made, as the person reads it; empty when nothing failed.
    const std::string& failureReason() const { return m_failureReason; }
    void removeAirPrintFromPrintCenter(const std::string& deviceID);
    void startProgress();
    void stopProgress();

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    int m_mode;
    int m_type;
    std::string m_deviceID;
    std::shared_ptr<ZULButton> m_rightButton;
    std::shared_ptr<ZULButton> m_leftButton;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    std::shared_ptr<platform::ui::ProgressIndicator> m_progressIndicator;
    // The search for the printer the queue is made for, through the run's devices.
    std::shared_ptr<void> m_search;
    std::string m_failureReason;
};
