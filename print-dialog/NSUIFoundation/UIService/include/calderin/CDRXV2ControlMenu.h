// The menu wrapper of one control: it takes over the menu of the control's view, and its items send
// their clicks to that control. The control owns the wrapper; the link back is plain.
#pragma once

#include <calderin/CDRXV2Menu.h>

class CDRXV2Control;
class CDRXV2PDEDataManager;

class CDRXV2ControlMenu : public CDRXV2Menu {
public:
    CDRXV2ControlMenu() : CDRXV2Menu(nullptr) { }
    // Holding `menu` until the control's menu replaces it.
    explicit CDRXV2ControlMenu(std::shared_ptr<platform::ui::Menu> menu) : CDRXV2Menu(std::move(menu)) { }

    // Keeps the control and takes its view's menu; -50 (the control kept) when it has none.
    virtual OSStatus onInitialize(CDRXV2Control* control);
    OSStatus onInitializeWithMenu(CDRXV2Control* control, std::shared_ptr<platform::ui::Menu> menu);
    OSStatus onInitializeWithNoMenu(CDRXV2Control* control);

    CDRXV2Control* getControl() const { return mControlP; }
    CDRXV2PDEDataManager* getPDEDataManager() const;
    // Every item of the tree clicks the control.
    OSStatus setMenuItemActionAndTargetToControl();
    OSStatus setMenuDelegateToControl();

private:
    CDRXV2Control* mControlP = nullptr;
};
