// The SSID-setting pages (32, 35, 36): the user picks the 2.4 GHz Wi-Fi network the printer is to join
// from the networks the bundle reports (repeatedly), and its password comes from the computer's keychain
// or from the user. The 5 GHz pages first try to guess the 2.4 GHz twin of the computer's own network.
#pragma once

#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSSIDInfo.h>
#include <torvane/ZULSingleWebViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>

class ZULProgressSheetController;
class ZULSSIDPasswordSheetController;

class ZULAPConfigSSIDSettingViewController : public ZULSingleWebViewController, public ZULNetSetupManagerDelegate {
public:
    static constexpr auto firstListTimeout = std::chrono::seconds(15);

    ZULAPConfigSSIDSettingViewController()
        : ZULSingleWebViewController("ZULAPConfigSSIDSettingView")
    {
    }
    ~ZULAPConfigSSIDSettingViewController() override;

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override;
    bool shouldGoNext() override;
    void willGoNext() override;
    void willGoPrevious() override;
    void loadViewDidCall() override;
    std::string nextButtonTitle() override { return localizedString("BTN_NextStep", "Main"); }
    unsigned nextSequence() override { return 33; }

    void ssidListDidRecive(const std::shared_ptr<ZULSSIDList>& list) override;
    void ssidDidSelect();
    void timeout();
    void invalidateTimer();
    virtual void sheetDidClose() { }

    const std::shared_ptr<ZULSSIDInfo>& selectedSSIDInfo() const { return m_selectedSSIDInfo; }
    const std::shared_ptr<platform::ui::PopUpButton>& ssidPopUpButton() const { return m_ssidPopUpButton; }
    const ZULSSIDList& ssidList() const { return m_ssidList; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;
    virtual std::string pageHTML() const;
    void selectSSID(const std::shared_ptr<ZULSSIDInfo>& info);
    void leave();

    ZULSSIDList m_ssidList;
    std::shared_ptr<ZULSSIDInfo> m_selectedSSIDInfo;
    std::string m_passwordString;
    bool m_inputPassword = false;
    bool m_listSeen = false;

private:
    void updateMenu(const ZULSSIDList& list);
    void closeProgressSheet();

    std::shared_ptr<ZULTextField> m_ssidTitleTextField;
    std::shared_ptr<platform::ui::PopUpButton> m_ssidPopUpButton;
    std::shared_ptr<platform::ui::ProgressIndicator> m_progressIndicator;
    std::shared_ptr<ZULProgressSheetController> m_progressSheetController;
    std::shared_ptr<ZULSSIDPasswordSheetController> m_passwordSheetController;
    platform::TimerHandle m_timeoutTimer;
    platform::TimerHandle m_spinTimer;
};

// Page 35: the Wi-Fi accessory setup while the computer is on a 5 GHz network.
class ZULWAC5SSIDSettingViewController : public ZULAPConfigSSIDSettingViewController {
public:
    void initializeViewController() override;
    void loadViewDidCall() override;
    bool shouldGoNext() override;
    bool canStashViewController() override;
    void sheetDidClose() override;
    unsigned nextSequence() override;
    bool isNoWiFi() const { return m_isNoWiFi; }

protected:
    std::string pageHTML() const override;
    bool m_isNoWiFi = false;
};

// Page 36: the same for the setup over a temporary USB cable.
class ZULUSBWAC5SSIDSettingViewController : public ZULWAC5SSIDSettingViewController {
public:
    void initializeViewController() override;
    unsigned nextSequence() override;
};
