// The pages between the choice of connection and the guides: the access destination (11), the network
// check (12) and the warnings (13 to 15); and the pages that end the connection side: the error pages
// (46, 48 to 51) and the completion page (52).
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULMoviePlayerView.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULSingleImageViewController.h>
#include <torvane/ZULSingleProgressViewController.h>
#include <torvane/ZULSingleWebViewController.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>

#include <functional>

class ZULPrinterListSheetController;
class ZULProgressSheetController;

// Page 11: Wi-Fi, wired LAN or USB; probes for printers already on the network meanwhile.
class ZULAccessDestinationViewController : public ZULBaseViewController, public ZULNetSetupManagerDelegate {
public:
    static constexpr double probeSheetSeconds = 5.5;

    ZULAccessDestinationViewController()
        : ZULBaseViewController("ZULAccessDestinationView")
    {
    }
    void initializeViewController() override;
    bool isSkipView() override;
    // A test-mode result stands for the user's choice.
    bool canGoNext() override;
    bool canGoPrevious() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    void willGoPrevious() override;
    unsigned nextSequence() override;

    void printerDidProbed(const ZULPrinterList& printers) override;
    void networkInfoDidReceived(const ZULNetworkAvailability& availability) override;
    // 1 Wi-Fi, 2 wired LAN, 3 USB; 0 when none is chosen.
    unsigned selectedAccessDestination() const;
    void selectAccessDestinationItemViewControllerAtIndex(unsigned index);
    void itemDidClick(unsigned index);
    const std::string& assistantMessage() const { return m_assistantMessage; }
    // The movie of the medium ("vi_ass.mov") plays, or its still ("vi_ass.png") stands in its place.
    bool isMovieShown() const { return m_movieShown; }
    // The summary pictures of an item, plain and selected (paths in the icon folder, empty when unknown).
    std::pair<std::string, std::string> summaryImagePaths(unsigned index) const { return m_summaryImages[index - 1]; }
    // Shows each item's summary picture for its state.
    void updateControls(platform::ui::UIObject* sender) override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    void probe();
    void requestNetworkInfo();
    void progressSheetDidEnd();
    void showPrinterList();
    void stopBundleTasks();
    void showMovie();
    void hideMovie();

    std::shared_ptr<platform::ui::Button> m_items[3];
    std::shared_ptr<platform::ui::ImageView> m_summaryImageViews[3];
    std::shared_ptr<ZULTextField> m_descriptionTextFields[3];
    std::pair<std::string, std::string> m_summaryImages[3];
    std::shared_ptr<ZULTextField> m_assistantMessageTextField;
    std::shared_ptr<ZULMoviePlayerView> m_infoMovieView;
    std::shared_ptr<platform::ui::ImageView> m_infoStillView;
    bool m_movieShown = false;
    std::shared_ptr<ZULProgressSheetController> m_progressSheet;
    std::shared_ptr<ZULPrinterListSheetController> m_printerListSheetController;
    std::string m_assistantMessage;
    bool m_isProbeFound = false;
    bool m_isAlreadyShowPrinterList = false;
    bool m_isAlreadyShowProgressSheet = false;
};

// Page 12: reads the computer's network and decides the connection method.
class ZULNetworkCheckViewController : public ZULSingleProgressViewController {
public:
    static constexpr unsigned maximumRetries = 5;
    void initializeViewController() override;
    bool isSkipView() override;
    bool canStashViewController() override { return false; }
    bool canCancel() override { return false; }
    bool canGoPrevious() override { return false; }
    bool canGoNext() override { return false; }
    void loadViewDidCall() override;
    void didIndicatorMaxValue(QBProgressIndicator&) override;
    void decideConnectionType();
    unsigned nextSequence() override;
    // The connection type for Wi-Fi chosen (11) from what the computer and the model can do; nothing
    // leaves the type as it is.
    static std::optional<unsigned> connectionTypeForWiFi(const ZULNetworkAvailability& availability);

private:
    void check();
    unsigned m_retryCount = 0;
    platform::TimerHandle m_retryTimer;
};

// Page 13: the computer is on a 5 GHz network.
class ZUL5GHzWarningViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canStashViewController() override { return false; }
    bool canCancel() override { return false; }
    bool canSkip() override { return true; }
    bool shouldGoSkip() override;
    std::string skipButtonTitle() override { return localizedString("BTN_Recheck", "Main"); }
    void loadViewDidCall() override;
    void willGoNext() override;
    unsigned nextSequence() override;

private:
    bool m_reconfirmMode = false;
};

// Page 14: Wi-Fi Direct.
class ZULWiFiDirectWarningViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canStashViewController() override { return false; }
    bool canCancel() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override;
};

// Page 15: always passed; routes to the guide of the chosen method.
class ZULFirewallWarningViewController : public ZULSingleImageViewController {
public:
    void initializeViewController() override;
    bool isSkipView() override { return true; }
    bool canStashViewController() override { return false; }
    unsigned nextSequence() override;
};

// Pages 46, 48 and 49: what went wrong; back to the choice of connection.
class ZULNICErrorViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canGoNext() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 11; }
};

// Page 48: what failed, in a line above the medium's help page, and the way back to the choice.
class ZULConnectionErrorViewController : public ZULSingleWebViewController {
public:
    ZULConnectionErrorViewController()
        : ZULSingleWebViewController("ZULConnectionErrorView")
    {
    }
    void initializeViewController() override;
    bool canGoNext() override { return !m_nwcheckHTMLPath.empty(); }
    bool shouldGoNext() override;
    std::string nextButtonTitle() override;
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 11; }

    // The line that says what failed, for the last connection's final result ("TaskResult"): no printer
    // found, the printer refused, the computer's network check failed, or no answer of the bundle.
    static std::string reasonForTaskResult(std::optional<std::int64_t> taskResult);

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    std::string m_nwcheckHTMLPath;
    std::shared_ptr<ZULTextField> m_reasonTextField;
};

class ZULUSBErrorViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canGoNext() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 11; }
};

// Page 50: the access-point configuration failed; back to its SSID page.
class ZULAPConfigErrorViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canGoNext() override { return false; }
    bool canStashViewController() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 32; }
};

// Page 51: no 2.4 GHz network around.
class ZULNoWiFiErrorViewController : public ZULSingleWebViewController {
public:
    void initializeViewController() override;
    bool canGoNext() override { return false; }
    void loadViewDidCall() override;
    unsigned nextSequence() override { return 11; }
};

// Page 52: the printer is connected; on to the finishing steps.
class ZULNWSettingCompletionViewController : public ZULSingleImageViewController {
public:
    ZULNWSettingCompletionViewController()
        : ZULSingleImageViewController("ZULNWSettingCompletionView")
    {
    }
    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoPrevious() override { return false; }
    void loadViewDidCall() override;
    void willGoNext() override;
    unsigned nextSequence() override;
    bool isGoEnd() const { return m_isGoEnd; }
    const std::shared_ptr<ZULTextField>& titleTextField() const { return m_titleTextField; }
    const std::shared_ptr<ZULButton>& checkBoxButton() const { return m_checkBoxButton; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    std::shared_ptr<platform::ui::ImageView> m_titleImageView;
    std::shared_ptr<ZULTextField> m_titleTextField;
    std::shared_ptr<ZULButton> m_checkBoxButton;
    bool m_isGoEnd = false;
};
