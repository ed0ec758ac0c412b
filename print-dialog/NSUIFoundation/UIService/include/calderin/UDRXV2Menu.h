// Menu item chores of the print dialog. Class operations only.
#pragma once

#include <platform/ui/AttributedString.h>
#include <platform/ui/MenuItem.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Menu;
}

class UDRXV2Menu {
public:
    // MenuItemAttributeMethod: yes unless the item is a separator (or missing).
    static bool isSelectableItem(const platform::ui::MenuItem* item);

    // MenuItemCreationMethod: a new item with no action and no key equivalent.
    static std::shared_ptr<platform::ui::MenuItem> menuItemWithTitle(const std::string& title, std::int64_t tag);
    static std::shared_ptr<platform::ui::MenuItem> menuItemWithAttributedTitle(
        const platform::ui::AttributedString& title, std::int64_t tag);

    // SuperMenuItemMethod
    // Yes, with the item of the menu above whose submenu holds `item`; no at the top.
    static bool findSuperMenuItem(const platform::ui::MenuItem* item, platform::ui::MenuItem*& superMenuItem);
    // The topmost item reached by repeated findSuperMenuItem; the item itself at the top.
    static platform::ui::MenuItem* getRootMenuItem(platform::ui::MenuItem* item);

    // MenuTreeMethod: the one walk over a menu tree that every menu of the dialog is walked with. It visits
    // a menu (with the item whose sub menu it is, none for the root), then each of its items in order,
    // each item followed by the walk of its sub menu. A visitor that answers no ends the whole walk, and
    // so does the answer. A tree deeper than kMaxMenuDepth levels (the dialog's grouping trees are far
    // shallower; a sub menu that holds its own ancestor would never end) raises -50 when the walk reaches
    // that depth.
    static constexpr int kMaxMenuDepth = 32;
    using MenuVisitor = std::function<bool(platform::ui::Menu& menu, platform::ui::MenuItem* parentItem, int depth)>;
    using ItemVisitor = std::function<bool(platform::ui::Menu& menu, platform::ui::MenuItem& item, int depth)>;
    static bool walkMenuTree(platform::ui::Menu& root, const MenuVisitor& visitMenu, const ItemVisitor& visitItem = {});
};
