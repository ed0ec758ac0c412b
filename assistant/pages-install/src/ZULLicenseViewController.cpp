#include <pagesinstall/ZULLicenseViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>

#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>

namespace {
constexpr const char* section = "LicenseAagreement";
constexpr const char* licenseFile = "la.htm";
constexpr unsigned checkBoxStyle = 3;
}

void ZULLicenseViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", section));
}

bool ZULLicenseViewController::hasCheckBox()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources && resources->modelManager() && resources->modelManager()->flagLACheckBox();
}

std::string ZULLicenseViewController::nextButtonTitle()
{
    return localizedString(hasCheckBox() ? "BTN_Next" : "BTN_Accept", "Main");
}

std::string ZULLicenseViewController::cancelButtonTitle()
{
    return localizedString(hasCheckBox() ? "BTN_Cancel" : "BTN_Exit", "Main");
}

bool ZULLicenseViewController::canGoNext()
{
    if (!hasCheckBox())
        return true;
    return m_licenseAgreementCheckBox && m_licenseAgreementCheckBox->state() == platform::ui::ControlState::On;
}

void ZULLicenseViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("licenseAgreementCheckBox", m_licenseAgreementCheckBox)
        .bind("linkTextField", m_linkTextField)
        .action("checkBoxDidClick", [this](platform::ui::UIObject&) { checkBoxDidClick(); });
}

void ZULLicenseViewController::viewDidLoad()
{
    ZULSingleWebViewController::viewDidLoad();
    if (QBDebugObjectExtension::shared().willSkipView(sequenceNumber))
        return;
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto file = resources ? resources->preferredHTMLPathForName(licenseFile) : std::nullopt)
        loadHTMLWithPath(*file);
    m_licenseAgreementCheckBox->setState(platform::ui::ControlState::Off);
    m_licenseAgreementCheckBox->setTitle(localizedString("CBX_Agree", section), checkBoxStyle);

    auto web = webView()->frame();
    auto linkTitle = localizedString("LNK_PP", section);
    if (!linkTitle.empty()) {
        m_linkTextField->setLinkWithTitle(linkTitle);
        m_linkTextField->setLinkDelegate(std::dynamic_pointer_cast<ZULLinkTextFieldDelegate>(shared_from_this()));
    } else {
        m_linkTextField->setHidden(true);
        web.y -= linkRowHeight;
        web.height += linkRowHeight;
    }
    if (!hasCheckBox()) {
        auto box = m_licenseAgreementCheckBox->frame();
        m_licenseAgreementCheckBox->setHidden(true);
        auto link = m_linkTextField->frame();
        link.y -= box.height;
        m_linkTextField->setFrame(link);
        web.y -= box.height;
        web.height += box.height;
    }
    webView()->setFrame(web);
}

void ZULLicenseViewController::checkBoxDidClick()
{
    viewControllerDidChange();
}

void ZULLicenseViewController::linkTextDidClicked(ZULLinkTextField&)
{
    auto url = localizedString("URL_PP", section);
    if (!url.empty())
        platform::ui::Workspace::shared().openURL(url);
}

platform::ui::PolicyDecision ZULLicenseViewController::decidePolicyForNavigation(
    platform::ui::WebView&, const platform::ui::NavigationAction& action)
{
    if (action.url.lastPathComponent() == licenseFile)
        return platform::ui::PolicyDecision::Use;
    platform::ui::Workspace::shared().openURL(action.url);
    return platform::ui::PolicyDecision::Ignore;
}
