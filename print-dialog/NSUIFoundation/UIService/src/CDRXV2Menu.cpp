/*
 * Wraps a platform menu that it shares with its other owners, so edits through the wrapper show
 * wherever that menu is used. A wrapper may hold no menu until attach or createMenu is called:
 * until then lookups answer null, -1 or an empty text, and edits fail with kDRXMemFullErr. Items
 * are found by tag or index on the wrapper's own level. Only the calls built on forEachMenu reach
 * into sub menus.
 */
#include <calderin/CDRXV2Menu.h>

#include <calderin/UDRXV2Menu.h>

namespace {

// Calls `visit` for the menus of the tree; returning true tells the walk to carry on.
template <class Visit> void forEachMenu(platform::ui::Menu& root, Visit&& visit)
{
    UDRXV2Menu::walkMenuTree(root, [&](platform::ui::Menu& menu, platform::ui::MenuItem*, int) {
        visit(menu);
        return true;
    });
}

} // namespace

// A null menu gives a null wrapper, so a wrapper made here holds a menu at creation.
platform::Ref<CDRXV2Menu> CDRXV2Menu::menuWithNSMenu(std::shared_ptr<platform::ui::Menu> menu)
{
    return menu ? platform::makeRef<CDRXV2Menu>(std::move(menu)) : nullptr;
}

platform::Ref<CDRXV2Menu> CDRXV2Menu::menuWithNSMenuItem(const platform::ui::MenuItem* item)
{
    auto* menu = item ? item->menu() : nullptr;
    if (!menu)
        return nullptr;
    // An item knows its menu only by plain pointer. Shared ownership is recovered from the menu
    // itself, which must therefore already be held by a shared_ptr.
    return menuWithNSMenu(std::static_pointer_cast<platform::ui::Menu>(menu->shared_from_this()));
}

platform::Ref<CDRXV2Menu> CDRXV2Menu::subMenuWithNSMenuItem(const platform::ui::MenuItem* item)
{
    return item && item->submenu() ? menuWithNSMenu(item->submenu()) : nullptr;
}

OSStatus CDRXV2Menu::attach(std::shared_ptr<platform::ui::Menu> menu)
{
    if (menu != mMenuP)
        mMenuP = std::move(menu);
    return kDRXNoErr;
}

// Replaces the wrapper's menu with a new empty one; items of the former menu aren't carried over.
OSStatus CDRXV2Menu::createMenu()
{
    mMenuP = std::make_shared<platform::ui::Menu>("");
    return setDefaultMenuAttribute();
}

// Returns the first match in menu order. Both tags go through drxMenuItemTag, so a wide value
// finds the item that was added with it. Separators are skipped, as their tags stand for no value.
platform::ui::MenuItem* CDRXV2Menu::getMenuItemWithTagID(std::int64_t tag) const
{
    if (!mMenuP)
        return nullptr;
    for (const auto& item : mMenuP->items())
        if (!item->isSeparator() && drxMenuItemTag(item->tag()) == drxMenuItemTag(tag))
            return item.get();
    return nullptr;
}

// The answer is -1 for a missing menu or item and for an item of another menu, so check it before
// using it as an index.
std::int64_t CDRXV2Menu::getIndexOfMenuItem(const platform::ui::MenuItem* item) const
{
    if (!mMenuP || !item)
        return -1;
    auto index = mMenuP->indexOfItem(*item);
    return index ? static_cast<std::int64_t>(*index) : -1;
}

OSStatus CDRXV2Menu::addMenuItem(std::shared_ptr<platform::ui::MenuItem> item)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP && item, kDRXMemFullErr);
        mMenuP->addItem(std::move(item));
    });
}

OSStatus CDRXV2Menu::addMenuItem(const std::string& title, std::int64_t tag)
{
    return addMenuItem(UDRXV2Menu::menuItemWithTitle(title, drxMenuItemTag(tag)));
}

OSStatus CDRXV2Menu::addSeparatorMenuItem()
{
    return addMenuItem(platform::ui::MenuItem::separator());
}

OSStatus CDRXV2Menu::insertMenuItem(std::shared_ptr<platform::ui::MenuItem> item, std::size_t index)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP && item, kDRXMemFullErr);
        // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are valid here,
        // but only 0 to 2 in removeMenuItemAt.
        DRX_REQUIRE(index <= mMenuP->numberOfItems(), kDRXParamErr);
        mMenuP->insertItem(std::move(item), index);
    });
}

OSStatus CDRXV2Menu::removeMenuItemAt(std::size_t index)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        DRX_REQUIRE(index < mMenuP->numberOfItems(), kDRXParamErr);
        mMenuP->removeItemAt(index);
    });
}

OSStatus CDRXV2Menu::removeAllMenuItems()
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        // The count is taken once and the front item removed that many times, so the index stays
        // valid as the menu shrinks.
        for (auto count = mMenuP->numberOfItems(); count > 0; --count)
            mMenuP->removeItemAt(0);
    });
}

// An empty text can mean either that no item has the tag or that the item has no tool tip.
std::string CDRXV2Menu::getMenuItemToolTip(std::int64_t tag) const
{
    auto* item = getMenuItemWithTagID(tag);
    return item ? item->toolTip() : std::string();
}

OSStatus CDRXV2Menu::setMenuItemToolTip(const std::optional<std::string>& toolTip, std::int64_t tag)
{
    return drxStatus([&] {
        auto* item = getMenuItemWithTagID(tag);
        DRX_REQUIRE(item, kDRXParamErr);
        // No value clears the tool tip.
        item->setToolTip(toolTip.value_or(std::string()));
    });
}

// Sets the action throughout the tree, sub menus included. Items added later don't get it, so call
// this once the menu is built.
OSStatus CDRXV2Menu::setMenuItemActionAndTarget(const ItemAction& action)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        forEachMenu(*mMenuP, [&](platform::ui::Menu& menu) {
            for (const auto& item : menu.items())
                if (!item->isSeparator())
                    item->setAction(action);
        });
    });
}

OSStatus CDRXV2Menu::setAutoenablesItems(bool autoenables)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        mMenuP->setAutoenablesItems(autoenables);
    });
}

OSStatus CDRXV2Menu::setAutoenablesItemsRecursively(bool autoenables)
{
    return drxStatus([&] {
        DRX_REQUIRE(mMenuP, kDRXMemFullErr);
        forEachMenu(*mMenuP, [&](platform::ui::Menu& menu) { menu.setAutoenablesItems(autoenables); });
    });
}

OSStatus CDRXV2Menu::setDefaultMenuAttributeRecursively()
{
    return setDefaultMenuAttribute();
}

// True only for direct items: one inside a sub menu belongs to that sub menu and gives false.
bool CDRXV2Menu::isMyMenuItem(const platform::ui::MenuItem* item) const
{
    return item && mMenuP && item->menu() == mMenuP.get();
}

// An item without a sub menu is an error, unlike in subMenuWithNSMenuItem, which answers null.
// outSubMenu is left alone on failure.
OSStatus CDRXV2Menu::getSubMenu(const platform::ui::MenuItem* item, platform::Ref<CDRXV2Menu>& outSubMenu) const
{
    return drxStatus([&] {
        DRX_REQUIRE(item, kDRXParamErr);
        DRX_REQUIRE(item->submenu(), kDRXParamErr);
        outSubMenu = menuWithNSMenu(item->submenu());
    });
}

OSStatus CDRXV2Menu::getSubMenuWithMenuItemTagID(std::int64_t tag, platform::Ref<CDRXV2Menu>& outSubMenu) const
{
    // An unknown tag arrives in getSubMenu as a null item and is refused there with kDRXParamErr.
    return getSubMenu(getMenuItemWithTagID(tag), outSubMenu);
}

OSStatus CDRXV2Menu::getSubMenuWithIndex(std::size_t index, platform::Ref<CDRXV2Menu>& outSubMenu) const
{
    return getSubMenu(getMenuItemAt(index), outSubMenu);
}
