// An advanced multi-page page over a long task: the user reads the inner pages while a bar runs below a
// second web view; Next and Back leaf through the inner pages and leave only from the last (first) one,
// and a full bar presses Next.
#pragma once

#include <torvane/ZULAdvancedMultiPageWebViewController.h>
#include <torvane/ZULProgressPageSupport.h>

#include <string>

class ZULAdvancedMultiPageProgressWebViewController : public ZULAdvancedMultiPageWebViewController,
                                                      public ZULProgressPageSupport {
public:
    explicit ZULAdvancedMultiPageProgressWebViewController(std::string nibName = "ZULAdvancedMultiPageProgressWebView")
        : ZULAdvancedMultiPageWebViewController(std::move(nibName))
    {
    }

    const std::string& progressHTMLPath() const { return m_progressHTMLPath; }
    void setProgressHTMLPath(std::string path) { m_progressHTMLPath = std::move(path); }
    const std::shared_ptr<platform::ui::WebView>& progressWebView() const { return m_progressWebView; }

    bool shouldGoNext() override;
    bool shouldGoPrevious() override;
    bool canGoPrevious() override { return ZULAdvancedMultiPageWebViewController::canGoPrevious() && !isFirstPage(); }
    bool canCancel() override { return false; }
    bool showAlertWhenTerminate() override { return false; }
    void willGoNext() override;
    void willGoPrevious() override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;
    ZULBaseViewController& progressPage() override { return *this; }

private:
    // On the last (first) inner page: leave; otherwise turn one inner page without the band rule.
    bool leafOrLeave(bool forward);

    std::string m_progressHTMLPath;
    std::shared_ptr<platform::ui::View> m_progressView;
    std::shared_ptr<platform::ui::WebView> m_progressWebView;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
};
