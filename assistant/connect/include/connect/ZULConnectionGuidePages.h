// One guide page per way of connecting the printer (17, 20, 21, 22, 24, 26, 27, 28, 30): what to do, the
// connection type it stands for, and the connection page it leads to. Also the selection guide (18),
// which lets the user choose between two setup methods, and the automatic-connection error page (47).
#pragma once

#include <connect/ZULPrinterConnectionGuideBaseViewController.h>

#include <torvane/ZULButton.h>

// A guide page of the first base: texts of one string-table section, a connection type, the skip rule.
class ZULConnectionGuidePage : public ZULPrinterConnectionGuideBaseViewController {
public:
    using ZULPrinterConnectionGuideBaseViewController::ZULPrinterConnectionGuideBaseViewController;
    bool isSkipView() override;
    void loadViewDidCall() override;

protected:
    // Fills the content from the icon folder and `section`; writes `type` into the state bag.
    void setUp(unsigned type, const char* section, const char* summaryImage, const char* body, bool caution,
        const char* cautionKey = "CAUTION");
    // Skipped for a model with the two-way selection.
    bool m_skipWithTwoWay = true;
};

class ZULWACGuideViewController : public ZULConnectionGuidePage {
public:
    ZULWACGuideViewController()
        : ZULConnectionGuidePage("ZULWACGuideView")
    {
    }
    void initializeViewController() override;
    void loadViewDidCall() override;
    std::string nextButtonTitle() override { return localizedString("BTN_StartSetting", "Main"); }
    unsigned nextSequence() override;
};

class ZULAOSSConnectionGuideViewController : public ZULConnectionGuidePage {
public:
    void initializeViewController() override;
    unsigned nextSequence() override { return 23; }
};

class ZULManualConnectionGuideViewController : public ZULConnectionGuidePage {
public:
    void initializeViewController() override;
    unsigned nextSequence() override { return takeLinkMode() ? 22 : 25; }
};

class ZULUSBWACConnectionGuideViewController : public ZULConnectionGuidePage {
public:
    void initializeViewController() override;
    unsigned nextSequence() override { return takeLinkMode() ? 22 : 27; }
};

class ZULWiFiDirectConnectionGuideViewController : public ZULConnectionGuidePage {
public:
    void initializeViewController() override;
    unsigned nextSequence() override { return 29; }
};

class ZULAPModeConnectionGuideViewController : public ZULConnectionGuidePage {
public:
    void initializeViewController() override;
    unsigned nextSequence() override { return 31; }
};

// Page 20.
class ZULWiredLANConnectionGuideViewController : public ZULPrinterConnectionGuideBaseViewController2 {
public:
    void initializeViewController() override;
    bool isSkipView() override;
    std::string nextButtonTitle() override { return localizedString("BTN_StartSetting", "Main"); }
    unsigned nextSequence() override { return 38; }
};

// Page 21: the USB cable; on to the completion page once the printer has registered.
class ZULUSBConnectionGuideViewController : public ZULPrinterUSBConnectionGuideBaseViewController {
public:
    static constexpr auto airPrintQueueTimeout = std::chrono::seconds(10);

    ~ZULUSBConnectionGuideViewController() override;
    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override;
    bool canGoPrevious() override;
    std::string nextButtonTitle() override { return localizedString("BTN_StartSetting", "Main"); }
    void loadViewDidCall() override;
    void didRecivedUSBRegisterdPrinterList(std::size_t count) override;
    void didRecivedUSBRegisterdScannerList(std::size_t count) override;
    void invalidateTimer() override;
    void willGoNext() override;
    unsigned nextSequence() override;

private:
    platform::TimerHandle m_queuePollingTimer;
    platform::TimerHandle m_airPrintTimeoutTimer;
};

// Page 27: the USB cable for the Wi-Fi setup.
class ZULUSBWACConnectionGuide2ViewController : public ZULPrinterUSBConnectionGuideBaseViewController {
public:
    void initializeViewController() override;
    bool canGoNext() override;
    std::string nextButtonTitle() override { return localizedString("BTN_StartSetting", "Main"); }
    void loadViewDidCall() override;
    void didRecivedUSBRegisterdPrinterList(std::size_t count) override;
    void didRecivedUSBRegisterdScannerList(std::size_t count) override;
    unsigned nextSequence() override;
};

// Page 18: two setup methods to choose from.
class ZULNoWACSelectionGuideViewController : public ZULPrinterConnectionGuideBaseViewController {
public:
    ZULNoWACSelectionGuideViewController()
        : ZULPrinterConnectionGuideBaseViewController("ZULNoWACSelectionGuideView")
    {
    }
    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoNext() override { return selectedNoWACSelectionGuide() != 0; }
    void loadViewDidCall() override;
    void willGoNext() override;
    unsigned nextSequence() override;
    // 0 panel, 1 USB cable, 2 interface switch.
    static unsigned evaluate2WayType();
    unsigned selectedNoWACSelectionGuide() const;
    unsigned selectedConnectionType() const;
    void selectNoWACSelectionGuideItemViewControllerAtIndex(unsigned index);

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ZULButton> m_items[2];
};

// Page 47.
class ZULWifiAutoConnectionErrorViewController : public ZULPrinterConnectionGuideBaseViewController {
public:
    void initializeViewController() override;
    bool canStashViewController() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override;
};
