// The purpose grouping menu: the print purposes ("Manu" values) as a tree built from the settings model's
// purpose grouping tree, as the media grouping menu is built. Every purpose carries the caption of
// "PurpSumm" for it as its tool tip; a purpose inside a group's sub menu also shows the picture of
// "PurpImag" for it at half its size (the file a base name in the UI resource folders). The finds locate
// the group of the current "Manu" value and a purpose's item in that group's sub menu, else in the root.
#pragma once

#include <calderin/CDRXV2PurposeGroupingInfoDic.h>
#include <calderin/CDRXV2SettingMenus.h>

#include <platform/ui/Image.h>

#include <optional>

class CDRXV2PurposeGroupingMenuItem;
class CDRXV2PurposeSubMenuItem;

class CDRXV2PurposeGroupingMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildPurposeMenu();
    OSStatus createPurposeGroupingMenuItems();
    OSStatus createPurposeGroupingMenuItems(CDRXV2Menu& parent, const platform::Value& subList);
    OSStatus createPurposeGroupingMenuItem(CDRXV2Menu& parent, const CDRXV2PurposeGroupingInfoDic& node);
    // Fails without the "PurpSumm" caption, and in a sub menu when the picture's file cannot be found; a
    // file that is no picture leaves the item without one.
    OSStatus createPurposeGroupingSubMenuItem(CDRXV2Menu& parent, const CDRXV2PurposeGroupingInfoDic& node);
    OSStatus getPurposeGroupingInfoDic(platform::Ref<CDRXV2PurposeGroupingInfoDic>& outRoot) const;

    bool findPurposeGroupingMenu(const CDRXV2PurposeGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu);
    bool findPurposeGroupingMenu(
        const CDRXV2Menu& menu, const CDRXV2PurposeGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu);
    bool findPurposeGroupingMenuItem(const CDRXV2Menu& menu, const CDRXV2PurposeGroupingInfoDic* node,
        CDRXV2PurposeGroupingMenuItem*& outItem);
    bool findPurposeSubMenuItem(
        const CDRXV2PurposeGroupingInfoDic* node, std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem);
    bool findPurposeSubMenuItemWithMenu(
        const CDRXV2Menu& menu, std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem) const;

private:
    OSStatus createItems(CDRXV2Menu& parent, const platform::Value& subList, int depth);
};

class CDRXV2PurposeGroupingSubMenu : public CDRXV2ControlMenu {
public:
    OSStatus attachWithPurposeGroupingMenuItemSubMenu(CDRXV2PurposeGroupingMenuItem* item);
};

class CDRXV2PurposeGroupingMenuItem : public CDRXV2ControlMenuItem {
public:
    OSStatus onInitializeWithPurposeGroupingInfoDic(CDRXV2PurposeGroupingMenu* menu, const CDRXV2PurposeGroupingInfoDic& node);
    bool isExistPurposeID(std::int64_t purposeID) const;
    const CDRXV2PurposeGroupingInfoDic* getPurposeGroupingInfoDic() const { return mPurposeGroupingInfoDicP.get(); }

private:
    platform::Ref<CDRXV2PurposeGroupingInfoDic> mPurposeGroupingInfoDicP;
};

class CDRXV2PurposeSubMenuItem : public CDRXV2ControlMenuItem {
public:
    OSStatus onInitializeWithPurposeGroupingInfoDic(CDRXV2PurposeGroupingMenu* menu,
        const CDRXV2PurposeGroupingInfoDic& node, const std::optional<std::string>& toolTip,
        platform::ui::ImageRef image);
    const CDRXV2PurposeGroupingInfoDic* getPurposeGroupingInfoDic() const { return mPurposeGroupingInfoDicP.get(); }

private:
    platform::Ref<CDRXV2PurposeGroupingInfoDic> mPurposeGroupingInfoDicP;
};
