// Page 65: starts the maker's separate updater application for the model two seconds after it shows,
// enables Next once it started, and moves on by itself when the updater ends.
#pragma once

#include <install/ZULTaskController.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/core/RunLoop.h>

#include <memory>

// Keeps the user on the page until the separate application has been launched:
// m_isLaunchedSoftwareUpdater starts false and is the sole condition of canGoNext(), while going
// back, cancelling and stashing are refused throughout. The launch hangs on m_launchTimer, which
// both ways of leaving the page cancel. Whatever the outcome, the next page is 66.
class ZULSoftwareUpdaterViewController : public ZULBaseViewController {
public:
    static constexpr unsigned sequenceNumber = 65;
    static constexpr const char* updaterIdentifier = "com.norvo.Freshwick";
    static constexpr unsigned noConnectionType = 7;

    ZULSoftwareUpdaterViewController()
        : ZULBaseViewController("ZULSoftwareUpdaterView")
    {
    }

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override { return m_isLaunchedSoftwareUpdater; }
    bool canGoPrevious() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override { return 66; }
    void loadViewDidCall() override;
    // A launch still pending when the page is left must not start the updater behind another page,
    // so the timer is cancelled here and in willGoPrevious().
    void willGoNext() override { m_launchTimer.cancel(); }
    void willGoPrevious() override { m_launchTimer.cancel(); }

    bool isLaunchedSoftwareUpdater() const { return m_isLaunchedSoftwareUpdater; }
    const std::shared_ptr<ZULTextField>& messageTextField() const { return m_messageTextField; }
    const std::shared_ptr<ZULTextField>& descriptionTextField() const { return m_descriptionTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    void launchSoftwareUpdater();

    std::shared_ptr<ZULTextField> m_messageTextField;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    platform::TimerHandle m_launchTimer;
    bool m_isLaunchedSoftwareUpdater = false;
    // Held as a member so that the controller outlives the method that sets it.
    std::shared_ptr<ZULTaskController> m_taskController;
};
