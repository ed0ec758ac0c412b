// A page with one HTML file above a message and a progress bar.
#pragma once

#include <torvane/ZULProgressPageSupport.h>
#include <torvane/ZULSingleWebViewController.h>

#include <string>

class ZULProgressWebViewController : public ZULSingleWebViewController, public ZULProgressPageSupport {
public:
    explicit ZULProgressWebViewController(std::string nibName = "ZULProgressWebView")
        : ZULSingleWebViewController(std::move(nibName))
    {
    }

    // Loaded when the view loads.
    const std::string& htmlPath() const { return m_htmlPath; }
    void setHtmlPath(std::string path) { m_htmlPath = std::move(path); }
    // Kept for the concrete page.
    const std::string& descriptionString() const { return m_descriptionString; }
    void setDescriptionString(std::string text) { m_descriptionString = std::move(text); }

    void willGoNext() override { stopProgressTimer(); }
    void willGoPrevious() override { stopProgressTimer(); }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override
    {
        ZULSingleWebViewController::bindOutlets(binder);
        binder.bind("messageTextField", m_messageTextField).bind("progressIndicator", m_progressIndicator);
    }
    void viewDidLoad() override
    {
        ZULSingleWebViewController::viewDidLoad();
        if (!m_htmlPath.empty())
            loadHTMLWithPath(m_htmlPath);
    }
    ZULBaseViewController& progressPage() override { return *this; }

private:
    std::string m_htmlPath;
    std::string m_descriptionString;
};
