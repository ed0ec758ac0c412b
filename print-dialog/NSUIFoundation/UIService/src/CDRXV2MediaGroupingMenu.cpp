/*
 * Builds a menu of media from a tree of node dictionaries and finds items in it again. Building
 * walks the tree: a group node becomes an item with a sub menu that its children are built into,
 * while media and auto nodes become plain items. Each item keeps its node, and the searches rely
 * on these nodes rather than on titles or tags. Searches look at one menu level at a time: first
 * for the group holding the current media, then for a media item inside that group's sub menu or,
 * if there is no such group, at the top level.
 */
#include <calderin/CDRXV2MediaGroupingMenu.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include "CDRXV2GroupingMenuWalk.h"

OSStatus CDRXV2MediaGroupingMenu::buildMediaMenu()
{
    return drxStatus([&] {
        // The items must exist before the delegate and the actions are set, or the steps below
        // would have nothing to work on. If building fails, they are skipped, and items appended
        // up to then stay in the menu.
        DRX_CHECK(createMediaGroupingMenuItems());
        DRX_CHECK(setMenuDelegateToControl());
        DRX_CHECK(setMenuItemActionAndTargetToControl());
    });
}

// A data manager that reports success but hands back no root counts as a failure, so callers can
// use outRoot without checking it.
OSStatus CDRXV2MediaGroupingMenu::getMediaGroupingInfoDic(platform::Ref<CDRXV2MediaGroupingInfoDic>& outRoot) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        platform::Ref<CDRXV2MediaGroupingInfoDic> root;
        DRX_CHECK(data->getMediaGroupingInfo(root));
        DRX_REQUIRE(root, kDRXMemFullErr);
        outRoot = std::move(root);
    });
}

OSStatus CDRXV2MediaGroupingMenu::createMediaGroupingMenuItems()
{
    return drxStatus([&] {
        platform::Ref<CDRXV2MediaGroupingInfoDic> root;
        DRX_CHECK(getMediaGroupingInfoDic(root));
        platform::Value subList;
        DRX_CHECK(root->getSubItemsArray(subList));
        DRX_CHECK(createItems(*this, subList, 0));
    });
}

OSStatus CDRXV2MediaGroupingMenu::createMediaGroupingMenuItems(CDRXV2Menu& parent, const platform::Value& subList)
{
    return createItems(parent, subList, 0);
}

// Turns the nodes of one list, and of the lists below them, into items. The shared walk recurses
// by itself; `depth` only tells it how far down it starts, and from 0 it accepts levels 0 to 31.
OSStatus CDRXV2MediaGroupingMenu::createItems(CDRXV2Menu& parent, const platform::Value& subList, int depth)
{
    return drxStatus([&] {
        // Called by the walk for each node. For a group it returns the child list, for a leaf a
        // null value, which keeps the walk from descending.
        auto add = [this](CDRXV2Menu& menu, const platform::Value& dictionary) {
            auto node = CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithNSDictionary(dictionary);
            DRX_REQUIRE(node, kDRXParamErr);
            platform::Value children;
            switch (node->getMediaGroupingInfoDicType()) {
            case 1:
                // This must append exactly one item with a sub menu, as the walk takes the last
                // item of `menu` to be the group's and builds the children there.
                DRX_CHECK(createMediaGroupingMenuItem(menu, *node));
                DRX_CHECK(node->getSubItemsArray(children));
                break;
            case 2:
                DRX_CHECK(createMediaGroupingMediaMenuItem(menu, *node));
                break;
            case 3:
                DRX_CHECK(createMediaGroupingAutoMenuItem(menu, *node));
                break;
            // Refusing the node ends the whole build instead of leaving a gap in the menu.
            default:
                // A root inside a list, or a node of no known kind.
                DRX_THROW(kDRXParamErr);
            }
            return children;
        };
        drx_grouping::buildItems(parent, subList, add, depth);
    });
}

OSStatus CDRXV2MediaGroupingMenu::createMediaGroupingMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        platform::Value children;
        // The list isn't used here; reading it makes a group without children readable fail before
        // its item is added.
        DRX_CHECK(node.getSubItemsArray(children));
        auto item = std::make_shared<CDRXV2MediaGroupingMenuItem>();
        DRX_CHECK(item->onInitializeWithMediaGroupingInfoDic(this, node));
        // The sub menu is still empty at this point; createItems fills it once this returns.
        drx_grouping::appendGroupItem<CDRXV2MediaGroupingSubMenu>(*this, parent, std::move(item));
    });
}

OSStatus CDRXV2MediaGroupingMenu::createMediaGroupingMediaMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        auto item = std::make_shared<CDRXV2MediaGroupingMediaMenuItem>();
        DRX_CHECK(item->onInitializeWithMediaGroupingInfoDic(this, node));
        DRX_CHECK(parent.addMenuItem(std::move(item)));
    });
}

OSStatus CDRXV2MediaGroupingMenu::createMediaGroupingAutoMenuItem(CDRXV2Menu& parent, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        auto item = std::make_shared<CDRXV2MediaGroupingMediaAutoMenuItem>();
        DRX_CHECK(item->onInitializeWithMediaGroupingInfoDic(this, node));
        DRX_CHECK(parent.addMenuItem(std::move(item)));
    });
}

// Finds the group at this level that holds the media now set. The node argument plays no part: the
// choice rests on the current settings alone.
bool CDRXV2MediaGroupingMenu::findMediaGroupingMenuItem(
    const CDRXV2Menu& menu, const CDRXV2MediaGroupingInfoDic*, CDRXV2MediaGroupingMenuItem*& outItem)
{
    outItem = nullptr;
    auto* data = getPDEDataManager();
    std::int64_t media = 0;
    // Without a readable media setting there is no match, even if a user-defined media could be
    // read.
    if (!data || data->getDataByDataID(data->mediaDataID(), media) != kDRXNoErr)
        return false;
    // A user-defined media stands for itself whatever the media setting holds.
    std::int64_t userMedia = 0;
    // The user-defined media replaces the media only from kUserDefinedMediaValue upwards; a
    // smaller value or a failed read leaves the media setting in force.
    if (data->getDataByDataID(drxDataID("UserMedi"), userMedia) == kDRXNoErr
        && userMedia >= CDRXV2MediaGroupingInfoDic::kUserDefinedMediaValue)
        media = userMedia;
    outItem = drx_grouping::findItem<CDRXV2MediaGroupingMenuItem>(
        menu, [media](const CDRXV2MediaGroupingMenuItem& group) { return group.isExistMediaID(media); });
    return outItem != nullptr;
}

// Wraps the sub menu of the group found, so the caller can search it like any other menu. outMenu
// is null whenever the answer is false.
bool CDRXV2MediaGroupingMenu::findMediaGroupingMenu(
    const CDRXV2Menu& menu, const CDRXV2MediaGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu)
{
    outMenu = nullptr;
    CDRXV2MediaGroupingMenuItem* group = nullptr;
    auto sub = platform::makeRef<CDRXV2MediaGroupingSubMenu>();
    // The order matters: `group` is set only once the search has succeeded.
    if (!findMediaGroupingMenuItem(menu, node, group) || sub->attachWithMediaGroupingMenuItemSubMenu(group) != kDRXNoErr)
        return false;
    outMenu = std::move(sub);
    return true;
}

bool CDRXV2MediaGroupingMenu::findMediaGroupingMenu(
    const CDRXV2MediaGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu)
{
    return findMediaGroupingMenu(*this, node, outMenu);
}

// Looks through one level for the item of that media, comparing the ID in the item's node and not
// its tag. Auto items can pass the cast to the media item class, so they are ruled out explicitly;
// otherwise an auto item could be taken for a real media.
bool CDRXV2MediaGroupingMenu::findMediaGroupingMediaMenuItemWithMenu(
    const CDRXV2Menu& menu, std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem) const
{
    outItem = drx_grouping::findItem<CDRXV2MediaGroupingMediaMenuItem>(menu, [mediaID](const auto& item) {
        std::int64_t value = 0;
        return !dynamic_cast<const CDRXV2MediaGroupingMediaAutoMenuItem*>(&item) && item.getMediaGroupingInfoDic()
            && item.getMediaGroupingInfoDic()->getMediaID(value) == kDRXNoErr && value == mediaID;
    });
    return outItem != nullptr;
}

bool CDRXV2MediaGroupingMenu::findMediaGroupingMediaMenuItem(
    const CDRXV2MediaGroupingInfoDic* node, std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem)
{
    platform::Ref<CDRXV2Menu> group;
    // Once a group is found the search stays in it. If the current media lies in group A and
    // mediaID only in group B, the answer is false; the top level is searched only when no group
    // holds the current media.
    if (findMediaGroupingMenu(node, group))
        return findMediaGroupingMediaMenuItemWithMenu(*group, mediaID, outItem);
    return findMediaGroupingMediaMenuItemWithMenu(*this, mediaID, outItem);
}

// Refuses an item that is null or has no sub menu, so a leaf can't be taken for a group.
OSStatus CDRXV2MediaGroupingSubMenu::attachWithMediaGroupingMenuItemSubMenu(CDRXV2MediaGroupingMenuItem* item)
{
    if (!item || !item->submenu())
        return kDRXParamErr;
    return onInitializeWithMenu(item->getControl(), item->submenu());
}

// Keeps a copy of the node, so the item doesn't depend on the caller's object. When handed the
// node it already keeps, it leaves it in place: replacing it could release the object that the
// caller's reference still points to.
OSStatus CDRXV2MediaGroupingNodeMenuItem::keepNode(const CDRXV2MediaGroupingInfoDic& node)
{
    if (mMediaGroupingInfoDicP.get() != &node)
        mMediaGroupingInfoDicP = CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithCopy(&node);
    return mMediaGroupingInfoDicP ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2MediaGroupingMenuItem::onInitializeWithMediaGroupingInfoDic(
    CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        std::string title;
        std::int64_t tag = 0;
        // Title and ID are read before anything is kept, so a node lacking either leaves the item
        // unchanged.
        DRX_CHECK(node.getMediaGroupNameString(title));
        DRX_CHECK(node.getMediaGroupID(tag));
        DRX_CHECK(keepNode(node));
        DRX_CHECK(onInitialize(menu, title, tag));
    });
}

// Looks at direct children only, and stops at the first that is no media. With children media 5, a
// group, then media 9, the answer is yes for 5 and no for 9.
bool CDRXV2MediaGroupingMenuItem::isExistMediaID(std::int64_t mediaID) const
{
    return drx_grouping::childrenHold(
        getMediaGroupingInfoDic(), mediaID, [](const CDRXV2MediaGroupingInfoDic& child) { return child.isMedia(); },
        [](const CDRXV2MediaGroupingInfoDic& child, std::int64_t& value) { return child.getMediaID(value); });
}

// Same steps as for a group, but with the media's own name and ID as title and tag.
OSStatus CDRXV2MediaGroupingMediaMenuItem::onInitializeWithMediaGroupingInfoDic(
    CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        std::string title;
        std::int64_t tag = 0;
        DRX_CHECK(node.getMediaNameString(title));
        DRX_CHECK(node.getMediaID(tag));
        DRX_CHECK(keepNode(node));
        DRX_CHECK(onInitialize(menu, title, tag));
    });
}

// An auto item takes its tag from the node's data value instead of a media ID. Its title is
// optional in the node but required here, since an item without one can't be shown sensibly.
OSStatus CDRXV2MediaGroupingMediaAutoMenuItem::onInitializeWithMediaGroupingInfoDic(
    CDRXV2MediaGroupingMenu* menu, const CDRXV2MediaGroupingInfoDic& node)
{
    return drxStatus([&] {
        std::optional<std::string> title;
        std::int64_t tag = 0;
        DRX_CHECK(node.getTitleString(title));
        DRX_REQUIRE(title, kDRXParamErr);
        DRX_CHECK(node.getDataValue(tag));
        DRX_CHECK(keepNode(node));
        DRX_CHECK(onInitialize(menu, *title, tag));
    });
}
