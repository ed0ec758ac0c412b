// A page that shows one local HTML file of the medium in a web view.
//
// The page is the web view's delegate from the time its view loads: new-window links open in the default
// browser (no window opens), drags into or out of the web view are refused, and a finished load refreshes
// the buttons. Loading the path loaded last does nothing, even when another URL was shown since.
#pragma once

#include <torvane/ZULBaseViewController.h>

#include <platform/core/URL.h>
#include <platform/ui/WebView.h>

#include <filesystem>
#include <memory>
#include <string>

class ZULSingleWebViewController : public ZULBaseViewController, public platform::ui::WebViewDelegate {
public:
    static constexpr double defaultWebFontSize = 13;

    explicit ZULSingleWebViewController(std::string nibName = "ZULSingleWebView")
        : ZULBaseViewController(std::move(nibName))
    {
    }
    ~ZULSingleWebViewController() override;

    void loadHTMLWithPath(const std::filesystem::path& path);
    // Loads the URL unless the web view shows it already; then the default font size is 13.
    void loadHTMLWithURL(const platform::URL& url);
    void setWebViewDefaultFontSize(unsigned points);

    const std::shared_ptr<platform::ui::WebView>& webView() const { return m_webView; }
    const std::string& previousHTMLPath() const { return m_previousHTMLPath; }

    void decidePolicyForNewWindow(platform::ui::WebView&, const platform::ui::NavigationAction& action) override;
    unsigned dragDestinationActions(platform::ui::WebView&) override { return 0; }
    unsigned dragSourceActions(platform::ui::WebView&) override { return 0; }
    void didFinishLoad(platform::ui::WebView&) override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override { binder.bind("webView", m_webView); }
    void viewDidLoad() override;

private:
    std::shared_ptr<platform::ui::WebView> m_webView;
    std::string m_previousHTMLPath;
};
