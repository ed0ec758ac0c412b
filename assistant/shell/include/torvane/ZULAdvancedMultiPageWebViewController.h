// A multi-page page whose HTML comments switch native fields on under the page: the current network's
// name, its password, both, or a check box that gates Next; inner pages meant for the other Wi-Fi band
// (2.4 GHz or 5 GHz) are passed in both directions.
#pragma once

#include <torvane/ZULButton.h>
#include <torvane/ZULHTMLParser.h>
#include <torvane/ZULMultiPageWebViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/TabView.h>

#include <memory>
#include <string>

class ZULAdvancedMultiPageWebViewController : public ZULMultiPageWebViewController {
public:
    explicit ZULAdvancedMultiPageWebViewController(std::string nibName = "ZULAdvancedMultiPageWebView")
        : ZULMultiPageWebViewController(std::move(nibName))
    {
    }

    void showSSIDTab();
    void showPasswordTab();
    void showSSIDPasswordTab();
    void showCheckBoxTabWithTitleString(const std::string& title);
    void showPasswordButtonDidClick();
    void showSSIDPasswordButtonDidClick();
    void checkboxButtonDidClick();
    // The inner page is for the other band than the computer's network.
    bool isSkipPage() const;

    bool canGoNext() override;
    void willGoPrevious() override;
    void willGoNext() override;
    void updateControls(platform::ui::UIObject* sender) override;
    // Moves the web view over or off the tab strip as the tabs show, then refreshes the buttons.
    void didFinishLoad(platform::ui::WebView& webView) override;

    const std::shared_ptr<platform::ui::TabView>& tabView() const { return m_tabView; }
    const std::shared_ptr<ZULButton>& checkboxButton() const { return m_checkboxButton; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

    std::shared_ptr<ZULHTMLParser> parserOfCurrentPage() const;
    static std::string passwordError();

private:
    std::shared_ptr<platform::ui::TabView> m_tabView;
    std::shared_ptr<ZULTextField> m_ssidLabelTextField;
    std::shared_ptr<ZULTextField> m_ssidValueTextField;
    std::shared_ptr<ZULTextField> m_passwordLabelTextField;
    std::shared_ptr<ZULTextField> m_passwordValueTextField;
    std::shared_ptr<ZULButton> m_showPasswordButton;
    std::shared_ptr<ZULTextField> m_ssidLabelTextField_SSIDPassword;
    std::shared_ptr<ZULTextField> m_ssidValueTextField_SSIDPassword;
    std::shared_ptr<ZULTextField> m_passwordLabelTextField_SSIDPassword;
    std::shared_ptr<ZULTextField> m_passwordValueTextField_SSIDPassword;
    std::shared_ptr<ZULButton> m_showPasswordButton_SSIDPassword;
    std::shared_ptr<ZULButton> m_checkboxButton;
};
