#include <torvane/ZULAdvancedMultiPageWebViewController.h>

#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>

using platform::ui::ControlState;

namespace {

constexpr const char* section = "SSIDManualConnect";

std::string currentNetworkName()
{
    const auto& availability = ZULSequenceManager::sharedManager()->sequenceCaches().currentNetworkAvailability;
    if (availability) {
        if (auto ssid = availability->ssidString())
            return *ssid;
    }
    return ZULBaseViewController::localizedString("ITM_PWError", section);
}

std::string currentPassword()
{
    if (auto password = ZULNetSetupManager::sharedManager()->getCurrentSSIDPassword())
        return *password;
    return ZULBaseViewController::localizedString("ITM_PWError", section);
}

} // namespace

std::string ZULAdvancedMultiPageWebViewController::passwordError()
{
    return localizedString("ITM_PWError", section);
}

void ZULAdvancedMultiPageWebViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULMultiPageWebViewController::bindOutlets(binder);
    binder.bind("tabView", m_tabView)
        .bind("ssidLabelTextField", m_ssidLabelTextField)
        .bind("ssidValueTextField", m_ssidValueTextField)
        .bind("passwordLabelTextField", m_passwordLabelTextField)
        .bind("passwordValueTextField", m_passwordValueTextField)
        .bind("showPasswordButton", m_showPasswordButton)
        .bind("ssidLabelTextField_SSIDPassword", m_ssidLabelTextField_SSIDPassword)
        .bind("ssidValueTextField_SSIDPassword", m_ssidValueTextField_SSIDPassword)
        .bind("passwordLabelTextField_SSIDPassword", m_passwordLabelTextField_SSIDPassword)
        .bind("passwordValueTextField_SSIDPassword", m_passwordValueTextField_SSIDPassword)
        .bind("showPasswordButton_SSIDPassword", m_showPasswordButton_SSIDPassword)
        .bind("checkboxButton", m_checkboxButton)
        .action("showPasswordButtonDidClick", [this](platform::ui::UIObject&) { showPasswordButtonDidClick(); })
        .action("showSSIDPasswordButtonDidClick", [this](platform::ui::UIObject&) { showSSIDPasswordButtonDidClick(); })
        .action("checkboxButtonDidClick", [this](platform::ui::UIObject&) { checkboxButtonDidClick(); });
}

void ZULAdvancedMultiPageWebViewController::viewDidLoad()
{
    ZULMultiPageWebViewController::viewDidLoad();
    for (auto* label : { m_ssidLabelTextField.get(), m_ssidLabelTextField_SSIDPassword.get() })
        label->setStringValue(localizedString("ITM_SSID", section), 100);
    for (auto* label : { m_passwordLabelTextField.get(), m_passwordLabelTextField_SSIDPassword.get() })
        label->setStringValue(localizedString("ITM_PW", section), 100);
    for (auto* button : { m_showPasswordButton.get(), m_showPasswordButton_SSIDPassword.get() })
        button->setTitle(localizedString("BTN_ShowPW", section), 0);
    m_checkboxButton->setState(ControlState::Off);
}

std::shared_ptr<ZULHTMLParser> ZULAdvancedMultiPageWebViewController::parserOfCurrentPage() const
{
    if (!htmlExistAtIndex(pageIndex()))
        return nullptr;
    return ZULHTMLParser::initWithContentsOfFile(htmlPathAtIndex(pageIndex()), QBINIEncoding::UTF8);
}

void ZULAdvancedMultiPageWebViewController::updateControls(platform::ui::UIObject* sender)
{
    ZULMultiPageWebViewController::updateControls(sender);
    if (!view())
        return;
    auto parser = parserOfCurrentPage();
    bool ssid = parser && parser->containsShowSSID();
    bool password = parser && parser->containsShowPassword();
    if (ssid && password)
        showSSIDPasswordTab();
    else if (ssid)
        showSSIDTab();
    else if (password)
        showPasswordTab();
    else if (auto title = parser ? parser->containsCheckBox() : std::nullopt)
        showCheckBoxTabWithTitleString(*title);
    else
        m_tabView->setHidden(true);
}

void ZULAdvancedMultiPageWebViewController::showSSIDTab()
{
    m_ssidValueTextField->setStringValue(currentNetworkName(), 100);
    m_tabView->setHidden(false);
    m_tabView->selectItemWithIdentifier("ssid");
}

void ZULAdvancedMultiPageWebViewController::showSSIDPasswordTab()
{
    m_ssidValueTextField_SSIDPassword->setStringValue(currentNetworkName(), 100);
    m_passwordValueTextField_SSIDPassword->setStringValue("");
    m_tabView->setHidden(false);
    m_tabView->selectItemWithIdentifier("ssidpassword");
}

void ZULAdvancedMultiPageWebViewController::showPasswordTab()
{
    m_passwordValueTextField->setStringValue("");
    m_tabView->setHidden(false);
    m_tabView->selectItemWithIdentifier("password");
}

void ZULAdvancedMultiPageWebViewController::showCheckBoxTabWithTitleString(const std::string& title)
{
    m_checkboxButton->setTitle(title, 1);
    m_tabView->setHidden(false);
    m_tabView->selectItemWithIdentifier("checkbox");
}

void ZULAdvancedMultiPageWebViewController::showPasswordButtonDidClick()
{
    m_passwordValueTextField->setStringValue(currentPassword(), 100);
}

void ZULAdvancedMultiPageWebViewController::showSSIDPasswordButtonDidClick()
{
    m_passwordValueTextField_SSIDPassword->setStringValue(currentPassword(), 100);
}

void ZULAdvancedMultiPageWebViewController::checkboxButtonDidClick()
{
    viewControllerDidChange();
}

bool ZULAdvancedMultiPageWebViewController::canGoNext()
{
    if (!view() || m_tabView->isHidden())
        return true;
    auto* selected = m_tabView->selectedItem();
    if (!selected || selected->identifier() != "checkbox" || !m_checkboxButton->isEnabled())
        return true;
    return m_checkboxButton->state() == ControlState::On;
}

bool ZULAdvancedMultiPageWebViewController::isSkipPage() const
{
    auto parser = parserOfCurrentPage();
    if (!parser)
        return false;
    const auto& availability = ZULSequenceManager::sharedManager()->sequenceCaches().currentNetworkAvailability;
    bool on5GHz = availability && availability->is5GHz();
    return on5GHz ? parser->containsShow2400MHz() : parser->containsShow5000MHz();
}

void ZULAdvancedMultiPageWebViewController::willGoNext()
{
    if (isLastPage() || isSkipMode())
        return;
    turnForward();
    // Passing stops at the last inner page, whatever band it is for.
    while (isSkipPage() && turnForward()) { }
}

void ZULAdvancedMultiPageWebViewController::willGoPrevious()
{
    if (isFirstPage())
        return;
    turnBackward();
    while (isSkipPage() && turnBackward()) { }
}

void ZULAdvancedMultiPageWebViewController::didFinishLoad(platform::ui::WebView& webView)
{
    // The page ends on the strip while the strip shows, and takes its place while it is hidden.
    auto strip = m_tabView->frame();
    auto frame = webView.frame();
    double top = frame.y + frame.height;
    double bottom = m_tabView->isHidden() ? strip.y : strip.y + strip.height;
    if (frame.y != bottom)
        webView.setFrame({ frame.x, bottom, frame.width, top - bottom });
    ZULMultiPageWebViewController::didFinishLoad(webView);
}
