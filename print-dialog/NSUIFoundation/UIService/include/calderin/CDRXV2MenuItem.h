// Menu items of the control library: a plain item that starts empty (no title, action or key), and one
// that knows the control menu it belongs to, through which it reaches the control and the settings.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/MenuItem.h>

#include <memory>

class CDRXV2Control;
class CDRXV2ControlMenu;
class CDRXV2PDEDataManager;

class CDRXV2MenuItem : public platform::ui::MenuItem {
public:
    CDRXV2MenuItem() = default;
};

class CDRXV2ControlMenuItem : public CDRXV2MenuItem {
public:
    // Keeps the control menu, not owned: the menu's control owns it. The item may outlive both (its menu
    // is the view's), so the link answers none once the control has gone.
    OSStatus onInitialize(CDRXV2ControlMenu* controlMenu);
    CDRXV2ControlMenu* getControlMenu() const;
    CDRXV2Control* getControl() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;

private:
    CDRXV2ControlMenu* mControlMenuP = nullptr;
    std::weak_ptr<CDRXV2Control*> mControlAlive;
};
