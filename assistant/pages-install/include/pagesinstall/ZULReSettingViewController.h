// Page 6: what to do on a computer that was set up for the model before: install the essential
// software again, add software, or change how the printer is connected. The choice picks the next page.
#pragma once

#include <pagesinstall/ZULReSettingItemsViewController.h>

#include <torvane/ZULBaseViewController.h>

#include <memory>

class ZULReSettingViewController : public ZULBaseViewController, public ZULReSettingItemsViewControllerDelegate {
public:
    static constexpr unsigned sequenceNumber = 6;

    ZULReSettingViewController()
        : ZULBaseViewController("ZULReSettingView")
    {
    }

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override;
    // Also sets the state bag's add-software or updater flag of the chosen row.
    unsigned nextSequence() override;
    void willGoNext() override { loggingWithGoogleAnalytics(); }
    void loggingWithGoogleAnalytics() override;
    void viewControllerDidChange(ZULReSettingItemsViewController&) override { ZULBaseViewController::viewControllerDidChange(); }

    const std::shared_ptr<ZULReSettingItemsViewController>& reSettingItemsViewController() const
    {
        return m_reSettingItemsViewController;
    }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    unsigned selected() const;

    std::shared_ptr<ZULReSettingItemsViewController> m_reSettingItemsViewController;
    std::shared_ptr<platform::ui::View> m_reSettingItemsView;
};
