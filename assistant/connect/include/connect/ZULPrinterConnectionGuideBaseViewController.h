// The bases of the guide pages: what to do at the printer or with the cable before a connection page runs.
//
// - ZULPrinterConnectionGuideBaseViewController: a summary as HTML or picture, a connection picture, the
//   model's alternate-device picture, a summary text, an informative icon and text, a link to another way
//   and a blinking guide line. Subclasses fill the paths and texts in initializeViewController().
// - ZULPrinterConnectionGuideBaseViewController2: one HTML page that switches to a "connected" page.
// - ZULPrinterUSBConnectionGuideBaseViewController: waits (180 s at most) until the printer, or for a
//   scanner-only product the scanner, registers over USB, then shows the connected page.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULBlinkTextField.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULSingleWebViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/WebView.h>

#include <functional>

// Subclasses supply content and this class supplies the layout: the public strings are filled
// first and the views are set from them. It is also a link delegate itself, so a page can handle
// its own link or pass the click to another object through setLinkTextDelegate().
class ZULPrinterConnectionGuideBaseViewController : public ZULBaseViewController,
                                                    public ZULLinkTextFieldDelegate,
                                                    public platform::ui::WebViewDelegate {
public:
    explicit ZULPrinterConnectionGuideBaseViewController(std::string nibName = "ZULPrinterConnectionGuideBaseView")
        : ZULBaseViewController(std::move(nibName))
    {
    }
    void initializeViewController() override;
    void loadHTMLWithPath(const std::filesystem::path& path);
    // The delegate is held weakly, so the caller must keep it alive for as long as the link should
    // work.
    void setLinkTextDelegate(std::weak_ptr<ZULLinkTextFieldDelegate> delegate);
    void linkTextDidClicked(ZULLinkTextField&) override;
    // 1 panel, 2 interface switch, 3 USB cable.
    static unsigned alternativeSequenceOfWAC();
    void willGoNext() override;
    void willGoPrevious() override;
    // Zero is the empty set of actions: nothing can be dropped on the guide page, and the next
    // method likewise lets nothing be dragged out of it.
    unsigned dragDestinationActions(platform::ui::WebView&) override { return 0; }
    unsigned dragSourceActions(platform::ui::WebView&) override { return 0; }

    // Looks at the choice without using it up; code that acts on the choice calls takeLinkMode().
    bool linkMode() const { return m_linkMode; }
    // The link choice is used once.
    bool takeLinkMode()
    {
        // The value is copied before the reset, as the caller needs the old one. With the flag
        // set, the first call returns true and a second returns false, so a later pass through the
        // page does not follow the link again.
        bool mode = m_linkMode;
        m_linkMode = false;
        return mode;
    }

    std::string summaryImagePath, summaryHTMLPath, connectionImagePath, summaryText, informativeIconImagePath,
        informativeText, linkText, blinkText;

    const std::shared_ptr<platform::ui::TabView>& tabView() const { return m_tabView; }
    const std::shared_ptr<platform::ui::ImageView>& summaryImageView() const { return m_summaryImageView; }
    const std::shared_ptr<platform::ui::WebView>& summaryWebView() const { return m_summaryWebView; }
    const std::shared_ptr<platform::ui::ImageView>& alternateDeviceImageView() const { return m_alternateDeviceImageView; }
    const std::shared_ptr<ZULTextField>& summaryTextField() const { return m_summaryTextField; }
    const std::shared_ptr<ZULLinkTextField>& linkTextField() const { return m_linkTextField; }
    const std::shared_ptr<ZULBlinkTextField>& blinkTextField() const { return m_blinkTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;
    // Static because it depends only on the view and path passed in, which lets one helper serve
    // the several image views.
    static void showImage(platform::ui::ImageView& view, const std::string& path);

private:
    std::shared_ptr<platform::ui::TabView> m_tabView;
    std::shared_ptr<platform::ui::ImageView> m_summaryImageView;
    std::shared_ptr<platform::ui::WebView> m_summaryWebView;
    std::shared_ptr<platform::ui::ImageView> m_connectionImageView;
    std::shared_ptr<platform::ui::ImageView> m_alternateDeviceImageView;
    std::shared_ptr<ZULTextField> m_summaryTextField;
    std::shared_ptr<platform::ui::ImageView> m_informativeIconImageView;
    std::shared_ptr<ZULTextField> m_informativeTextField;
    std::shared_ptr<ZULLinkTextField> m_linkTextField;
    std::shared_ptr<ZULBlinkTextField> m_blinkTextField;
    std::string m_loadedHTML;
    bool m_linkMode = false;
};

// Despite its name this does not derive from the first guide base: it has no link, no link mode
// and no pictures, and gets its web view from ZULSingleWebViewController.
class ZULPrinterConnectionGuideBaseViewController2 : public ZULSingleWebViewController {
public:
    ZULPrinterConnectionGuideBaseViewController2()
        : ZULSingleWebViewController("ZULPrinterConnectionGuideBaseView2")
    {
    }
    void switchToConnectedHTML();
    void willGoNext() override;
    void willGoPrevious() override;

    // The first path is the page shown while the user still has something to do, the second the
    // one that switchToConnectedHTML() changes to.
    std::string summaryHTMLPath, connectionHTMLPath, blinkText;
    const std::shared_ptr<ZULBlinkTextField>& blinkTextField() const { return m_blinkTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ZULBlinkTextField> m_blinkTextField;
};

// The page has two phases, divided by m_isRegistered. While it is false the search and the timeout
// run and the user may leave; once it is true the connected page shows and the page moves on by
// itself.
class ZULPrinterUSBConnectionGuideBaseViewController : public ZULPrinterConnectionGuideBaseViewController2 {
public:
    static constexpr auto registrationTimeout = std::chrono::seconds(180);

    ~ZULPrinterUSBConnectionGuideBaseViewController() override;
    void initializeViewController() override;
    void loadViewDidCall() override;
    // Only the number of entries arrives, so zero means that no printer has registered yet and the
    // wait goes on.
    virtual void didRecivedUSBRegisterdPrinterList(std::size_t count);
    virtual void didRecivedUSBRegisterdScannerList(std::size_t count);
    void timeout();
    // An override should also call this version, which looks after the timers private to this
    // class. A call made from this class's destructor reaches this version only, since the
    // subclass part is already gone by then.
    virtual void invalidateTimer();
    void viewDidFinishWithTimeInterval(double seconds);
    void willGoNext() override;
    void willGoPrevious() override;
    // Next is refused in both phases; registration, not a click, leads onward.
    bool canGoNext() override { return false; }
    // Back, Cancel and stashing share one condition. Before registration all three are allowed;
    // afterwards all are refused, and Next with them, so whatever sets m_isRegistered must also
    // see to it that the page finishes, or the user is stuck.
    bool canGoPrevious() override { return !m_isRegistered; }
    bool canCancel() override { return !m_isRegistered; }
    bool canStashViewController() override { return !m_isRegistered; }
    bool isTimeout() const { return m_isTimeout; }
    bool isRegistered() const { return m_isRegistered; }

private:
    void registered();
    void stopSearch();
    platform::TimerHandle m_timeoutTimer;
    platform::TimerHandle m_finishTimer;
    // Empty until a search is set up. Calling an empty std::function throws
    // std::bad_function_call, so it has to be tested before each use.
    std::function<void()> m_stopSearch;
    // Kept apart from m_isRegistered: a timeout alone does not change the answers above, so Back
    // and Cancel stay available after it.
    bool m_isTimeout = false;
    bool m_isRegistered = false;
};
