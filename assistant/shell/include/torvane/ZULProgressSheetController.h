// A sheet with a message and a progress bar: timed (it ends itself once the bar is full and the main
// window is not minimised) or indeterminate (the page ends it).
#pragma once

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULTextField.h>

#include <tessel/QBProgressIndicator.h>

#include <platform/core/RunLoop.h>

#include <memory>
#include <string>

class ZULProgressSheetController : public ZULBaseSheetController,
                                   public QBProgressIndicatorDelegate,
                                   public std::enable_shared_from_this<ZULProgressSheetController> {
public:
    static constexpr auto windowCheckInterval = std::chrono::milliseconds(100);

    ZULProgressSheetController()
        : ZULBaseSheetController("ZULProgressSheetWindow")
    {
    }
    ~ZULProgressSheetController() override;
    static std::shared_ptr<ZULProgressSheetController> initWithDefaultNib()
    {
        return make<ZULProgressSheetController>();
    }

    const std::string& messageText() const { return m_messageText; }
    // Kept and shown at once (style 100).
    void setMessageText(std::string text);
    bool isIndeterminate() const { return m_indeterminate; }

    // Shows the sheet and runs the bar from 0 to 1 over `seconds`.
    bool showProgressSheetWithMaxTimeInterval(double seconds, CompletionHandler completion);
    // Shows the sheet with an indeterminate, animated bar.
    bool showIndeterminateProgressSheet(CompletionHandler completion);

    void didIndicatorMaxValue(QBProgressIndicator&) override;
    // While the main window is minimised nothing happens; otherwise the check stops and the sheet ends.
    void timerDidTick();

    const std::shared_ptr<ZULTextField>& textField() const { return m_textField; }
    const std::shared_ptr<QBProgressIndicator>& progressIndicator() const { return m_progressIndicator; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    std::string m_messageText;
    std::shared_ptr<ZULTextField> m_textField;
    std::shared_ptr<QBProgressIndicator> m_progressIndicator;
    platform::TimerHandle m_completionTimer;
    bool m_indeterminate = false;
};
