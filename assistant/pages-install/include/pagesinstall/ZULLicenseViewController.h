// Page 3: the licence agreement, with an "agree" check box that must be ticked before Next when the
// model asks for one, and a link to the privacy policy.
//
// Links inside the licence that lead to another page open in the default browser; the licence itself
// loads in the page.
#pragma once

#include <torvane/ZULButton.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULSingleWebViewController.h>

#include <memory>

class ZULLicenseViewController : public ZULSingleWebViewController, public ZULLinkTextFieldDelegate {
public:
    static constexpr unsigned sequenceNumber = 3;
    // How much taller the web view grows when the link row goes.
    static constexpr double linkRowHeight = 30;

    ZULLicenseViewController()
        : ZULSingleWebViewController("ZULLicenseView")
    {
    }

    void initializeViewController() override;
    std::string nextButtonTitle() override;
    std::string cancelButtonTitle() override;
    bool showPrevious() override { return false; }
    bool canGoPrevious() override { return false; }
    bool showAlertWhenTerminate() override { return false; }
    bool canGoNext() override;
    unsigned nextSequence() override { return 4; }

    void checkBoxDidClick();
    void linkTextDidClicked(ZULLinkTextField&) override;
    platform::ui::PolicyDecision decidePolicyForNavigation(
        platform::ui::WebView& webView, const platform::ui::NavigationAction& action) override;

    const std::shared_ptr<ZULButton>& licenseAgreementCheckBox() const { return m_licenseAgreementCheckBox; }
    const std::shared_ptr<ZULLinkTextField>& linkTextField() const { return m_linkTextField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    static bool hasCheckBox();

    std::shared_ptr<ZULButton> m_licenseAgreementCheckBox;
    std::shared_ptr<ZULLinkTextField> m_linkTextField;
};
