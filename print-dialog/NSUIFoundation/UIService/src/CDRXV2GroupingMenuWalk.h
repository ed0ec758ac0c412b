// What the media and purpose grouping menus share: the walk of a node list into a menu, groups with sub
// menus of their own, and the searches by item class. Used inside operations: failures are raised.
#pragma once

#include <calderin/CDRXV2ControlMenu.h>

#include <platform/core/Value.h>
#include <platform/ui/Menu.h>

#include <cstdint>
#include <memory>

namespace drx_grouping {

// Grouping trees are a few levels deep; deeper ones are refused rather than walked without bound.
inline constexpr int kMaxGroupingDepth = 32;

// Builds the node dictionaries of `subList` into `parent`. `add(parent, dictionary)` appends the item of
// one node and answers the node's children when it is a group (none otherwise); the children are built
// into the sub menu of the item just appended.
template <class Add> void buildItems(CDRXV2Menu& parent, const platform::Value& subList, Add&& add, int depth = 0)
{
    DRX_REQUIRE(depth < kMaxGroupingDepth, kDRXParamErr);
    DRX_REQUIRE(subList.isArray(), kDRXParamErr);
    for (const auto& dictionary : subList.asArray()) {
        const platform::Value children = add(parent, dictionary);
        if (children.isNull())
            continue;
        auto* item = parent.getMenuItemAt(parent.getMenuItemCount() - 1);
        DRX_REQUIRE(item && item->submenu(), kDRXMemFullErr);
        CDRXV2Menu sub(item->submenu());
        buildItems(sub, children, add, depth + 1);
    }
}

// Appends a group's item with a fresh empty sub menu, wrapped as `SubMenu` for the root's control.
template <class SubMenu>
void appendGroupItem(const CDRXV2ControlMenu& root, CDRXV2Menu& parent, std::shared_ptr<platform::ui::MenuItem> item)
{
    auto sub = platform::makeRef<SubMenu>();
    DRX_CHECK(sub->onInitializeWithNoMenu(root.getControl()));
    DRX_CHECK(sub->createMenu());
    item->setSubmenu(sub->getMenuRef());
    DRX_CHECK(parent.addMenuItem(std::move(item)));
}

// The first item of `menu` (one level) of class `Item` for which `matches` holds; none otherwise.
template <class Item, class Matches> Item* findItem(const CDRXV2Menu& menu, Matches&& matches)
{
    for (std::size_t i = 0; i < menu.getMenuItemCount(); ++i)
        if (auto* item = dynamic_cast<Item*>(menu.getMenuItemAt(i)); item && matches(*item))
            return item;
    return nullptr;
}

// Whether the direct children of a group node hold a leaf of that value; a child of another kind ends
// the search with no.
template <class Node, class IsLeaf, class LeafValue>
bool childrenHold(const Node* group, std::int64_t value, IsLeaf&& isLeaf, LeafValue&& leafValue)
{
    platform::Value children;
    if (!group || group->getSubItemsArray(children) != kDRXNoErr)
        return false;
    for (const auto& dictionary : children.asArray()) {
        Node child(dictionary);
        std::int64_t childValue = 0;
        if (!isLeaf(child) || leafValue(child, childValue) != kDRXNoErr)
            return false;
        if (childValue == value)
            return true;
    }
    return false;
}

} // namespace drx_grouping
