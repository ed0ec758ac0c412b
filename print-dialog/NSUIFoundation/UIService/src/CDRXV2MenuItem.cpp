/*
 * Links a menu item back to its menu and control, and hands out those pointers just as long as the
 * control is alive.
 */
#include <calderin/CDRXV2MenuItem.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlMenu.h>

OSStatus CDRXV2ControlMenuItem::onInitialize(CDRXV2ControlMenu* controlMenu)
{
    // A null menu still resets both fields before kDRXParamErr is returned, so no earlier link
    // survives.
    mControlMenuP = controlMenu;
    auto* control = controlMenu ? controlMenu->getControl() : nullptr;
    mControlAlive = control ? control->weakSelf() : std::weak_ptr<CDRXV2Control*>();
    return controlMenu ? kDRXNoErr : kDRXParamErr;
}

CDRXV2ControlMenu* CDRXV2ControlMenuItem::getControlMenu() const
{
    return mControlAlive.lock() ? mControlMenuP : nullptr;
}

CDRXV2Control* CDRXV2ControlMenuItem::getControl() const
{
    auto alive = mControlAlive.lock();
    return alive ? *alive : nullptr;
}

CDRXV2PDEDataManager* CDRXV2ControlMenuItem::getPDEDataManager() const
{
    auto* control = getControl();
    return control ? control->getPDEDataManager() : nullptr;
}
