// The media grouping menu: the media of the printer as a tree built from the settings model's media
// grouping tree. Group nodes become items with a sub menu of their children (to any depth up to a
// bound), media and automatic-media nodes plain items; each item keeps its node, its tag is the node's
// value (low 32 bits) and every item clicks the popup. Any other kind of node fails the build with -50,
// leaving what was appended. The finds locate the group of the current media (the user-defined media from
// 10000 on wins) and a media's item in that group's sub menu, else in the root menu, one level only.
#pragma once

#include <calderin/CDRXV2MediaGroupingInfoDic.h>
#include <calderin/CDRXV2SettingMenus.h>

class CDRXV2MediaGroupingMenuItem;
class CDRXV2MediaGroupingMediaMenuItem;

class CDRXV2MediaGroupingMenu : public CDRXV2MediaMenu {
public:
    OSStatus buildMediaMenu() override;
    OSStatus createMediaGroupingMenuItems();
    OSStatus createMediaGroupingMenuItems(CDRXV2Menu& parent, const platform::Value& subList);
    OSStatus createMediaGroupingMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node);
    OSStatus createMediaGroupingMediaMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node);
    OSStatus createMediaGroupingAutoMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node);
    OSStatus getMediaGroupingInfoDic(platform::Ref<CDRXV2MediaGroupingInfoDic>& outRoot) const;

    // The node arguments are not used; none found or any failure is false with the out argument none.
    bool findMediaGroupingMenu(const CDRXV2MediaGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu);
    bool findMediaGroupingMenu(
        const CDRXV2Menu& menu, const CDRXV2MediaGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu);
    bool findMediaGroupingMenuItem(const CDRXV2Menu& menu, const CDRXV2MediaGroupingInfoDic* node,
        CDRXV2MediaGroupingMenuItem*& outItem);
    bool findMediaGroupingMediaMenuItem(
        const CDRXV2MediaGroupingInfoDic* node, std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem);
    bool findMediaGroupingMediaMenuItemWithMenu(
        const CDRXV2Menu& menu, std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem) const;

private:
    OSStatus createItems(CDRXV2Menu& parent, const platform::Value& subList, int depth);
};

// The sub menu of one group item.
class CDRXV2MediaGroupingSubMenu : public CDRXV2ControlMenu {
public:
    // Wraps the item's sub menu; -50 when it has none.
    OSStatus attachWithMediaGroupingMenuItemSubMenu(CDRXV2MediaGroupingMenuItem* item);
};

// What the three item kinds share: the node they were made from, kept for the item's life.
class CDRXV2MediaGroupingNodeMenuItem : public CDRXV2MediaMenuItem {
public:
    const CDRXV2MediaGroupingInfoDic* getMediaGroupingInfoDic() const { return mMediaGroupingInfoDicP.get(); }

protected:
    OSStatus keepNode(const CDRXV2MediaGroupingInfoDic& node);

private:
    platform::Ref<CDRXV2MediaGroupingInfoDic> mMediaGroupingInfoDicP;
};

class CDRXV2MediaGroupingMenuItem : public CDRXV2MediaGroupingNodeMenuItem {
public:
    // Title and tag from the group node.
    OSStatus onInitializeWithMediaGroupingInfoDic(CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node);
    // Among the direct children only; a child that is no media ends the search with no.
    bool isExistMediaID(std::int64_t mediaID) const;
};

class CDRXV2MediaGroupingMediaMenuItem : public CDRXV2MediaGroupingNodeMenuItem {
public:
    // Title and tag from the media node (the automatic kind: from its title and value).
    virtual OSStatus onInitializeWithMediaGroupingInfoDic(
        CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node);
};

class CDRXV2MediaGroupingMediaAutoMenuItem : public CDRXV2MediaGroupingMediaMenuItem {
public:
    OSStatus onInitializeWithMediaGroupingInfoDic(
        CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node) override;
};
