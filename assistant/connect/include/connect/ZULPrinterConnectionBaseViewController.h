// The base of the connection pages: while the network-setup bundle configures the printer it shows an
// illustration, a blinking line and a four-stage progress bar, answers the bundle's questions with the
// connection sheets and, on the final result, records the outcome and moves on by itself.
//
// Back, Next and Cancel are never offered: a person cancels the bundle's task from its sheets, and the
// bundle's final reply then leads on. A bundle that goes silent does not hold the page for ever: after
// replyTimeout without any reply (on the run loop's clock) the run counts as failed. Main thread only.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULBlinkTextField.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULTextField.h>

#include <tessel/QBProgressIndicator.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/TabView.h>
#include <platform/ui/WebView.h>

#include <memory>
#include <string>

class ZULBaseSheetController;

class ZULPrinterConnectionBaseViewController : public ZULBaseViewController, public ZULNetSetupManagerDelegate {
public:
    // The longest the page waits for the bundle's next reply.
    static constexpr auto replyTimeout = std::chrono::minutes(10);

    ZULPrinterConnectionBaseViewController()
        : ZULBaseViewController("ZULPrinterConnectionBaseView")
    {
    }
    ~ZULPrinterConnectionBaseViewController() override;

    void initializeViewController() override;
    bool canGoNext() override { return false; }
    bool canGoPrevious() override { return false; }
    bool canStashViewController() override { return false; }
    bool canCancel() override { return false; }
    void willGoNext() override;
    void loadViewDidCall() override;
    unsigned nextSequence() override;

    virtual void startConnection();
    void startConnectionWithWispel();
    void startProgressWithRange(double start, double end, double seconds);
    void changeToProgressTabView();
    void changeToHelpTabView();

    // The bundle's replies.
    void printerDidProbed(const ZULPrinterList& printers) override;
    void ipAddressDidReceived(const std::shared_ptr<ZULNetworkSetting>& current,
        const std::shared_ptr<ZULNetworkSetting>& defaultSetting, bool canDoBack) override;
    void storageDidReceived(std::int64_t attribute, bool canDoBack) override;
    void adminPasswordDidRecieved() override;
    void infoTaskDidRecieved(int stage) override;
    void completeDidRecieved(int outcome, const ZULPrinterList& printers) override;

    // The bar for a stage (0 to 4).
    void progressForStage(int stage);

    int connectionSequence() const { return m_connectionSequence; }
    int connectionError() const { return m_connectionError; }
    void setConnectionError(int code) { m_connectionError = code; }
    const std::string& htmlPath() const { return m_htmlPath; }
    void setHtmlPath(std::string path) { m_htmlPath = std::move(path); }
    void setHelpHtmlPath(std::string path) { m_helpHtmlPath = std::move(path); }
    const std::shared_ptr<ZULBaseSheetController>& currentSheet() const { return m_sheet; }

    const std::shared_ptr<platform::ui::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<ZULBlinkTextField>& blinkTextField() const { return m_blinkTextField; }
    const std::shared_ptr<QBProgressIndicator>& progressIndicator() const { return m_progressIndicator; }
    const std::shared_ptr<platform::ui::TabView>& tabView() const { return m_tabView; }
    const std::shared_ptr<platform::ui::WebView>& helpWebView() const { return m_helpWebView; }
    const std::shared_ptr<ZULBlinkTextField>& helpBlinkTextField() const { return m_helpBlinkTextField; }
    const std::shared_ptr<ZULTextField>& helpTextField() const { return m_helpTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;
    // The page ends with `code` as its outcome.
    void finishWithError(int code);
    // Any reply of the bundle: the silence watch starts again.
    void bundleDidAnswer();
    bool m_finished = false;

private:
    void showSheet(std::shared_ptr<ZULBaseSheetController> sheet);
    void stopProgressAnimation();
    void resumeProgressAnimation();
    void replyDidTimeOut();

    std::shared_ptr<platform::ui::WebView> m_webView;
    std::shared_ptr<ZULBlinkTextField> m_blinkTextField;
    std::shared_ptr<QBProgressIndicator> m_progressIndicator;
    std::shared_ptr<platform::ui::TabView> m_tabView;
    std::shared_ptr<platform::ui::WebView> m_helpWebView;
    std::shared_ptr<ZULBlinkTextField> m_helpBlinkTextField;
    std::shared_ptr<ZULTextField> m_helpTextField;
    std::string m_htmlPath;
    std::string m_helpHtmlPath;
    int m_connectionSequence = -1;
    int m_connectionError = 0;
    std::shared_ptr<ZULBaseSheetController> m_sheet;
    platform::TimerHandle m_replyTimer;
    platform::TimerHandle m_finishTimer;
    // The animation the bar was running when a sheet stopped it.
    double m_animationTarget = 0;
    double m_animationEnd = 0;
};
