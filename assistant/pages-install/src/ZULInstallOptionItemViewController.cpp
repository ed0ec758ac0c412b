#include <pagesinstall/ZULInstallOptionItemViewController.h>

#include <platform/ui/OutletBinder.h>

void ZULInstallOptionItemViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("titleCheckBoxButton", m_titleCheckBoxButton)
        .bind("descriptionTextField", m_descriptionTextField)
        .bind("linkTextField", m_linkTextField)
        .action("checkBoxButtonDidClick", [this](platform::ui::UIObject&) { checkBoxButtonDidClick(); });
}

void ZULInstallOptionItemViewController::viewDidLoad()
{
    ZULItemViewController::viewDidLoad();
    m_titleCheckBoxButton->setTitle(m_titleString, titleStyle);
    m_descriptionTextField->setStringValue(m_descriptionString, descriptionStyle);
    if (m_linkText && !m_linkText->empty()) {
        m_linkTextField->setLinkWithTitle(*m_linkText);
        m_linkTextField->setLinkDelegate(std::static_pointer_cast<ZULLinkTextFieldDelegate>(shared_from_this()));
    } else {
        m_linkTextField->setHidden(true);
    }
}

void ZULInstallOptionItemViewController::linkTextDidClicked(ZULLinkTextField&)
{
    if (auto delegate = m_delegate.lock())
        delegate->linkTextDidClicked(*this);
}

void ZULInstallOptionItemViewController::checkBoxButtonDidClick()
{
    if (auto delegate = m_delegate.lock())
        delegate->checkBoxButtonDidClick(*this);
}
