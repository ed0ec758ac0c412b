#include <torvane/ZULBaseViewController.h>

#include <torvane/ZULCDResourceManager.h>

#include <tessel/QBLog.h>

#include <platform/ui/OutletBinder.h>

#include <typeinfo>

ZULBaseViewController::~ZULBaseViewController() = default;

std::string ZULBaseViewController::pageClassName() const
{
    return platform::ui::OutletBinder::typeName(typeid(*this));
}

void ZULBaseViewController::viewDidLoad()
{
    QBViewController::viewDidLoad();
    QBLog::sharedObject()->writeLog("D:%@'s view did load", pageClassName());
}

void ZULBaseViewController::loadViewDidCall()
{
    QBLog::sharedObject()->writeLog("I:%@'s view did appear", pageClassName());
}

void ZULBaseViewController::initializeViewController()
{
    m_isFirstPage = true;
    m_isLastPage = true;
    m_isSkipMode = false;
    m_isUnrecoverable = false;
}

void ZULBaseViewController::updateControls(platform::ui::UIObject*) { }

std::string ZULBaseViewController::localizedString(std::string_view key, std::string_view section)
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->localizedStringForKey(key, section) : std::string();
}

std::string ZULBaseViewController::cancelButtonTitle()
{
    return localizedString("BTN_Cancel", "Main");
}

std::string ZULBaseViewController::skipButtonTitle()
{
    return localizedString("BTN_Skip", "Main");
}

std::string ZULBaseViewController::nextButtonTitle()
{
    return localizedString("BTN_Next", "Main");
}

std::string ZULBaseViewController::previousButtonTitle()
{
    return localizedString("BTN_Back", "Main");
}

void ZULBaseViewController::viewControllerDidChange()
{
    if (auto delegate = m_delegate.lock())
        delegate->viewControllerDidChange(*this);
}

void ZULBaseViewController::viewControllerDidFinish()
{
    if (auto delegate = m_delegate.lock())
        delegate->viewControllerDidFinish(*this);
}
