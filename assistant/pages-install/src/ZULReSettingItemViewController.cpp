#include <pagesinstall/ZULReSettingItemViewController.h>

#include <tessel/QBLog.h>

#include <platform/ui/Image.h>
#include <platform/ui/OutletBinder.h>

void ZULReSettingItemViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("imageView", m_imageView)
        .bind("titleRadioButton", m_titleRadioButton)
        .bind("titleTextField", m_titleTextField)
        .bind("descriptionTextField", m_descriptionTextField);
}

void ZULReSettingItemViewController::viewDidLoad()
{
    ZULItemViewController::viewDidLoad();
    if (auto image = platform::ui::Image::fromFile(m_imagePath))
        m_imageView->setImage(*image);
    else
        QBLog::sharedObject()->writeLog("icon is not found: %@", m_imagePath.string());
    m_titleRadioButton->setTitle(m_titleString, titleStyle);
    m_titleRadioButton->setState(platform::ui::ControlState::Off);
    m_descriptionTextField->setStringValue(m_descriptionString, descriptionStyle);
}

platform::ui::ControlState ZULReSettingItemViewController::titleButtonState() const
{
    return m_titleRadioButton ? m_titleRadioButton->state() : platform::ui::ControlState::Off;
}

void ZULReSettingItemViewController::setTitleButtonState(platform::ui::ControlState state)
{
    if (m_titleRadioButton)
        m_titleRadioButton->setState(state);
}

void ZULReSettingItemViewController::mouseDown(ZULItemView&)
{
    if (m_delegate)
        m_delegate->titleButtonDidClicked(*this);
}
