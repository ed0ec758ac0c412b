// Menu item chores of the print dialog. Class operations only.
#pragma once

#include <platform/ui/AttributedString.h>
#include <platform/ui/MenuItem.h>

#include <cstdint>
#include <memory>
#include <string>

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
};
