// The colour-control option tree as one flat menu: one item per sub-choice of each top-level choice,
// titled by the sub-choice and tagged with the top-level choice's value, each item keeping its node. The
// UI manager builds it for a flat-menu control (menu kind 11); its items click that control.
#pragma once

#include <calderin/CDRXColorControlOptionInfoDic.h>
#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2MenuItem.h>

class CDRXV2ColorControlOptionMenuItem : public CDRXV2ControlMenuItem {
public:
    // Keeps the node and takes its title; -108 without a title.
    OSStatus onInitializeWithColorControlOptionInfoDic(
        CDRXV2ControlMenu* controlMenu, platform::Ref<CDRXColorControlOptionInfoDic> node, std::int64_t tag);
    const CDRXColorControlOptionInfoDic* getColorControlOptionInfoDic() const
    {
        return mColorControlOptionInfoDicP.get();
    }

private:
    platform::Ref<CDRXColorControlOptionInfoDic> mColorControlOptionInfoDicP;
};

class CDRXV2ColorControlOptionFlatMenu : public CDRXV2ControlMenu {
public:
    CDRXV2ColorControlOptionFlatMenu()
        : CDRXV2ControlMenu(std::make_shared<platform::ui::Menu>())
    {
    }
    // The items, then the menu's delegate and every item's click going to the control.
    virtual OSStatus buildColorControlOptionFlatMenu();
    // -50 and no item added when a top-level choice has no sub-choice or a node lacks its value.
    OSStatus createColorControlOptionFlatMenuItems();
    OSStatus getColorControlOptionInfoDic(platform::Ref<CDRXColorControlOptionInfoDic>& outRoot) const;
};
