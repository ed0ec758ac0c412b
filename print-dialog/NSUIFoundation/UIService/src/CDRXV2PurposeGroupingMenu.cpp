/*
 * Builds a menu of groups and purposes from a tree of dictionaries and finds entries in it again.
 * buildPurposeMenu fetches the root node and lets createItems walk its sub items; a group gets a
 * submenu, a purpose becomes a selectable entry. Each item keeps a copy of its node, and the find
 * methods compare purpose IDs against those copies, so they find nothing until the menu has been
 * built. Failures inside the helpers travel as exceptions up to the nearest drxStatus, which turns
 * them into a status.
 */
#include <calderin/CDRXV2PurposeGroupingMenu.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include "CDRXV2GroupingMenuWalk.h"

namespace {

// Gives an item its own copy, so it doesn't depend on how long the caller's node lives. A failed
// copy throws, so this belongs inside a drxStatus block.
platform::Ref<CDRXV2PurposeGroupingInfoDic> keptNode(const CDRXV2PurposeGroupingInfoDic& node)
{
    auto kept = CDRXV2PurposeGroupingInfoDic::purposeGroupingInfoDicWithCopy(&node);
    DRX_REQUIRE(kept, kDRXMemFullErr);
    return kept;
}

} // namespace

// Stops at the first step that fails, so the delegate, action and target are set only after all
// the items were created.
OSStatus CDRXV2PurposeGroupingMenu::buildPurposeMenu()
{
    return drxStatus([&] {
        DRX_CHECK(createPurposeGroupingMenuItems());
        DRX_CHECK(setMenuDelegateToControl());
        DRX_CHECK(setMenuItemActionAndTargetToControl());
    });
}

OSStatus CDRXV2PurposeGroupingMenu::getPurposeGroupingInfoDic(platform::Ref<CDRXV2PurposeGroupingInfoDic>& outRoot) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        platform::Ref<CDRXV2PurposeGroupingInfoDic> root;
        DRX_CHECK(data->getPurposeGroupingInfo(root));
        DRX_REQUIRE(root, kDRXMemFullErr);
        // Assigned last, so the caller's reference stays as it was when the fetch fails or yields
        // no root.
        outRoot = std::move(root);
    });
}

OSStatus CDRXV2PurposeGroupingMenu::createPurposeGroupingMenuItems()
{
    return drxStatus([&] {
        platform::Ref<CDRXV2PurposeGroupingInfoDic> root;
        DRX_CHECK(getPurposeGroupingInfoDic(root));
        platform::Value subList;
        DRX_CHECK(root->getSubItemsArray(subList));
        DRX_CHECK(createItems(*this, subList, 0));
    });
}

OSStatus CDRXV2PurposeGroupingMenu::createPurposeGroupingMenuItems(CDRXV2Menu& parent, const platform::Value& subList)
{
    return createItems(parent, subList, 0);
}

OSStatus CDRXV2PurposeGroupingMenu::createItems(CDRXV2Menu& parent, const platform::Value& subList, int depth)
{
    return drxStatus([&] {
        // Creates the entry for one dictionary and returns its children to the walk. For a group
        // that is its sub item list; for a purpose it is the untouched empty value, as a purpose
        // has nothing below it.
        auto add = [this](CDRXV2Menu& menu, const platform::Value& dictionary) {
            auto node = CDRXV2PurposeGroupingInfoDic::purposeGroupingInfoDicWithNSDictionary(dictionary);
            DRX_REQUIRE(node, kDRXParamErr);
            platform::Value children;
            switch (node->getPurposeGroupingInfoDicType()) {
            case 1:
                DRX_CHECK(createPurposeGroupingMenuItem(menu, *node));
                DRX_CHECK(node->getSubItemsArray(children));
                break;
            case 2:
                DRX_CHECK(createPurposeGroupingSubMenuItem(menu, *node));
                break;
            default:
                // An unknown node type fails the whole build; it isn't skipped.
                DRX_THROW(kDRXParamErr);
            }
            return children;
        };
        drx_grouping::buildItems(parent, subList, add, depth);
    });
}

OSStatus CDRXV2PurposeGroupingMenu::createPurposeGroupingMenuItem(CDRXV2Menu& parent, const CDRXV2PurposeGroupingInfoDic& node)
{
    return drxStatus([&] {
        platform::Value children;
        // A group whose sub items can't be read fails here, before an item is made or added to the
        // parent.
        DRX_CHECK(node.getSubItemsArray(children));
        auto item = std::make_shared<CDRXV2PurposeGroupingMenuItem>();
        DRX_CHECK(item->onInitializeWithPurposeGroupingInfoDic(this, node));
        drx_grouping::appendGroupItem<CDRXV2PurposeGroupingSubMenu>(*this, parent, std::move(item));
    });
}

OSStatus CDRXV2PurposeGroupingMenu::createPurposeGroupingSubMenuItem(
    CDRXV2Menu& parent, const CDRXV2PurposeGroupingInfoDic& node)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        auto* control = getControl();
        DRX_REQUIRE(data && localize && control, kDRXMemFullErr);
        std::int64_t purpose = 0;
        DRX_CHECK(node.getPurposeID(purpose));
        // This text becomes the item's tool tip; failing to get it fails the item.
        std::string summary;
        DRX_CHECK(localize->getLocalizeStringByDataID(drxDataID("PurpSumm"), purpose, &summary, nullptr));
        platform::ui::ImageRef image;
        // Purposes placed directly in the root menu get no image, so the file lookup, which could
        // fail the item, is skipped for them.
        if (!parent.isRootMenu()) {
            std::string fileName;
            std::string path;
            DRX_CHECK(data->getImageFileName(drxDataID("PurpImag"), purpose, fileName));
            // The name comes from driver data: only a base name inside the resource folders is found.
            DRX_CHECK(control->getUIPluginFile(fileName, path));
            // A file that can't be loaded leaves the image empty and the item is still added,
            // whereas a failed name or path lookup above ends the build.
            if (auto loaded = platform::ui::Image::fromFile(path); loaded && *loaded) {
                const auto size = (*loaded)->size();
                // Shown at half its size: a 64 by 48 picture becomes 32 by 24.
                image = (*loaded)->copyWithSize({ size.width / 2, size.height / 2 });
            }
        }
        auto item = std::make_shared<CDRXV2PurposeSubMenuItem>();
        DRX_CHECK(item->onInitializeWithPurposeGroupingInfoDic(this, node, summary, std::move(image)));
        DRX_CHECK(parent.addMenuItem(std::move(item)));
    });
}

// Finds the group that holds the current purpose. The node argument plays no part: the purpose is
// read from the data manager, and if that fails the result is false with a null outItem.
bool CDRXV2PurposeGroupingMenu::findPurposeGroupingMenuItem(
    const CDRXV2Menu& menu, const CDRXV2PurposeGroupingInfoDic*, CDRXV2PurposeGroupingMenuItem*& outItem)
{
    outItem = nullptr;
    auto* data = getPDEDataManager();
    std::int64_t purpose = 0;
    if (!data || data->getDataByDataID(drxDataID("Manu"), purpose) != kDRXNoErr)
        return false;
    outItem = drx_grouping::findItem<CDRXV2PurposeGroupingMenuItem>(
        menu, [purpose](const CDRXV2PurposeGroupingMenuItem& group) { return group.isExistPurposeID(purpose); });
    return outItem != nullptr;
}

// Returns a new menu object attached to the submenu the found group already has, not a copy of its
// items. The search must come first in the condition, because it sets the group that the attach
// call uses. On failure outMenu stays null.
bool CDRXV2PurposeGroupingMenu::findPurposeGroupingMenu(
    const CDRXV2Menu& menu, const CDRXV2PurposeGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu)
{
    outMenu = nullptr;
    CDRXV2PurposeGroupingMenuItem* group = nullptr;
    auto sub = platform::makeRef<CDRXV2PurposeGroupingSubMenu>();
    if (!findPurposeGroupingMenuItem(menu, node, group) || sub->attachWithPurposeGroupingMenuItemSubMenu(group) != kDRXNoErr)
        return false;
    outMenu = std::move(sub);
    return true;
}

bool CDRXV2PurposeGroupingMenu::findPurposeGroupingMenu(
    const CDRXV2PurposeGroupingInfoDic* node, platform::Ref<CDRXV2Menu>& outMenu)
{
    return findPurposeGroupingMenu(*this, node, outMenu);
}

bool CDRXV2PurposeGroupingMenu::findPurposeSubMenuItemWithMenu(
    const CDRXV2Menu& menu, std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem) const
{
    outItem = drx_grouping::findItem<CDRXV2PurposeSubMenuItem>(menu, [purposeID](const CDRXV2PurposeSubMenuItem& item) {
        std::int64_t value = 0;
        // The ID counts only if reading it succeeded. Without that test, an item whose ID can't be
        // read would keep the starting 0 and match a search for purpose 0.
        return item.getPurposeGroupingInfoDic() && item.getPurposeGroupingInfoDic()->getPurposeID(value) == kDRXNoErr
            && value == purposeID;
    });
    return outItem != nullptr;
}

// Looks inside the group of the current purpose first, and in the whole menu only if there is no
// such group. Once a group is found its answer is final, even when purposeID isn't in it.
bool CDRXV2PurposeGroupingMenu::findPurposeSubMenuItem(
    const CDRXV2PurposeGroupingInfoDic* node, std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem)
{
    platform::Ref<CDRXV2Menu> group;
    if (findPurposeGroupingMenu(node, group))
        return findPurposeSubMenuItemWithMenu(*group, purposeID, outItem);
    return findPurposeSubMenuItemWithMenu(*this, purposeID, outItem);
}

// Needs an item that already has a submenu; a null item or one without a submenu gives
// kDRXParamErr.
OSStatus CDRXV2PurposeGroupingSubMenu::attachWithPurposeGroupingMenuItemSubMenu(CDRXV2PurposeGroupingMenuItem* item)
{
    if (!item || !item->submenu())
        return kDRXParamErr;
    return onInitializeWithMenu(item->getControl(), item->submenu());
}

OSStatus CDRXV2PurposeGroupingMenuItem::onInitializeWithPurposeGroupingInfoDic(
    CDRXV2PurposeGroupingMenu* menu, const CDRXV2PurposeGroupingInfoDic& node)
{
    return drxStatus([&] {
        // Name and ID are read into locals first, so a node that lacks either leaves the item
        // unchanged.
        std::string title;
        std::int64_t tag = 0;
        DRX_CHECK(node.getPurposeGroupNameString(title));
        DRX_CHECK(node.getPurposeGroupID(tag));
        mPurposeGroupingInfoDicP = keptNode(node);
        DRX_CHECK(onInitialize(menu));
        setTitle(title);
        setTag(drxMenuItemTag(tag));
    });
}

// Answers from the kept node, not from the menu items, so it works without walking the submenu.
// Only children that are purposes are compared; a child group's own ID can't match by accident.
bool CDRXV2PurposeGroupingMenuItem::isExistPurposeID(std::int64_t purposeID) const
{
    return drx_grouping::childrenHold(
        mPurposeGroupingInfoDicP.get(), purposeID, [](const CDRXV2PurposeGroupingInfoDic& child) { return child.isPurpose(); },
        [](const CDRXV2PurposeGroupingInfoDic& child, std::int64_t& value) { return child.getPurposeID(value); });
}

OSStatus CDRXV2PurposeSubMenuItem::onInitializeWithPurposeGroupingInfoDic(CDRXV2PurposeGroupingMenu* menu,
    const CDRXV2PurposeGroupingInfoDic& node, const std::optional<std::string>& toolTip, platform::ui::ImageRef image)
{
    return drxStatus([&] {
        std::string title;
        std::int64_t tag = 0;
        DRX_CHECK(node.getPurposeNameString(title));
        DRX_CHECK(node.getPurposeID(tag));
        mPurposeGroupingInfoDicP = keptNode(node);
        DRX_CHECK(onInitialize(menu));
        setTitle(title);
        setTag(drxMenuItemTag(tag));
        // A missing tool tip is set as an empty string, so a text from an earlier initialization
        // doesn't remain.
        setToolTip(toolTip.value_or(std::string()));
        setImage(std::move(image));
    });
}
