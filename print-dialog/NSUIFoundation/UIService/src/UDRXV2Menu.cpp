/*
 * Builds menu items and finds a way through menu trees in both directions. Going up,
 * findSuperMenuItem takes one step and getRootMenuItem repeats it; going down, walkMenuTree visits
 * a menu, then each item followed at once by that item's submenu. The pointers handed out are
 * plain ones into the menus, which keep the ownership.
 */
#include <calderin/UDRXV2Menu.h>

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/Menu.h>

bool UDRXV2Menu::isSelectableItem(const platform::ui::MenuItem* item)
{
    return item && !item->isSeparator();
}

std::shared_ptr<platform::ui::MenuItem> UDRXV2Menu::menuItemWithTitle(const std::string& title, std::int64_t tag)
{
    return std::make_shared<platform::ui::MenuItem>(title, tag);
}

std::shared_ptr<platform::ui::MenuItem> UDRXV2Menu::menuItemWithAttributedTitle(
    const platform::ui::AttributedString& title, std::int64_t tag)
{
    auto item = std::make_shared<platform::ui::MenuItem>(std::string {}, tag);
    item->setAttributedTitle(title);
    return item;
}

bool UDRXV2Menu::findSuperMenuItem(const platform::ui::MenuItem* item, platform::ui::MenuItem*& superMenuItem)
{
    superMenuItem = nullptr;
    auto* menu = item ? item->menu() : nullptr;
    auto* above = menu ? menu->supermenu() : nullptr;
    if (!above)
        return false;
    for (const auto& candidate : above->items()) {
        // A menu knows the menu above it but not the item it hangs from, so that item is found by
        // comparing submenu pointers.
        if (candidate && candidate->submenu().get() == menu) {
            superMenuItem = candidate.get();
            return true;
        }
    }
    return false;
}

// Climbs until no item lies above and returns the last one reached; null gives null. For File >
// Export > PDF, starting at PDF, it returns File.
platform::ui::MenuItem* UDRXV2Menu::getRootMenuItem(platform::ui::MenuItem* item)
{
    // A menu is a tree, but a bound keeps a malformed chain from looping.
    for (int depth = 0; item && depth < 256; ++depth) {
        platform::ui::MenuItem* above = nullptr;
        if (!findSuperMenuItem(item, above))
            return item;
        item = above;
    }
    return item;
}

namespace {

bool walk(platform::ui::Menu& menu, platform::ui::MenuItem* parentItem, int depth,
    const UDRXV2Menu::MenuVisitor& visitMenu, const UDRXV2Menu::ItemVisitor& visitItem)
{
    // The root has depth 0, so menus at depths 0 to kMaxMenuDepth - 1 are visited and a deeper one
    // is refused, which also ends a menu that contains itself.
    DRX_REQUIRE(depth < UDRXV2Menu::kMaxMenuDepth, kDRXParamErr);
    if (visitMenu && !visitMenu(menu, parentItem, depth))
        return false;
    // A copy: a visitor may change the items it walks.
    const auto items = menu.items();
    for (const auto& item : items) {
        if (!item)
            continue;
        if (visitItem && !visitItem(menu, *item, depth))
            return false;
        // The submenu is fetched after the item's visitor has run, so one attached by that visitor
        // is walked too. A false from any level is passed up and ends the whole walk.
        if (auto submenu = item->submenu(); submenu && !walk(*submenu, item.get(), depth + 1, visitMenu, visitItem))
            return false;
    }
    return true;
}

} // namespace

bool UDRXV2Menu::walkMenuTree(platform::ui::Menu& root, const MenuVisitor& visitMenu, const ItemVisitor& visitItem)
{
    return walk(root, nullptr, 0, visitMenu, visitItem);
}
