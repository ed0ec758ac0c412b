#include <torvane/ZULSingleWebViewController.h>

#include <platform/ui/Workspace.h>

ZULSingleWebViewController::~ZULSingleWebViewController()
{
    if (m_webView)
        m_webView->setDelegate({});
}

void ZULSingleWebViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    m_webView->setDelegate(std::dynamic_pointer_cast<platform::ui::WebViewDelegate>(shared_from_this()));
}

void ZULSingleWebViewController::loadHTMLWithPath(const std::filesystem::path& path)
{
    if (path.string() == m_previousHTMLPath || !view())
        return;
    m_previousHTMLPath = path.string();
    auto url = platform::URL::fileURL(path);
    if (m_webView->mainFrameURL() == url)
        return;
    m_webView->loadURL(url);
    setWebViewDefaultFontSize(static_cast<unsigned>(defaultWebFontSize));
}

void ZULSingleWebViewController::loadHTMLWithURL(const platform::URL& url)
{
    if (!view())
        return;
    if (!(m_webView->mainFrameURL() == url))
        m_webView->loadURL(url);
    setWebViewDefaultFontSize(static_cast<unsigned>(defaultWebFontSize));
}

void ZULSingleWebViewController::setWebViewDefaultFontSize(unsigned points)
{
    if (view())
        m_webView->setDefaultFontSize(points);
}

void ZULSingleWebViewController::decidePolicyForNewWindow(
    platform::ui::WebView&, const platform::ui::NavigationAction& action)
{
    platform::ui::Workspace::shared().openURL(action.url);
}

void ZULSingleWebViewController::didFinishLoad(platform::ui::WebView&)
{
    viewControllerDidChange();
}
