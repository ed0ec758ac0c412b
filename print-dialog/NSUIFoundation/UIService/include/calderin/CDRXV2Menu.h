// Wrappers of the menus of controls: item, sub-menu and attribute operations that report through status
// codes. Each setting-menu kind fills its menu from the settings model in its own build operation (the
// setting menus have headers of their own); a kind whose build this version does not have answers -50
// rather than an empty menu.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/Menu.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Menu item tags are setting values of 32 bits; this tag marks the item a popup shows for a value
// that has no item of its own.
inline constexpr std::int64_t kDRXInvalidDataValueMenuItemTag = 2147483647;

// A setting value as an item's tag: its low 32 bits, sign-extended.
constexpr std::int64_t drxMenuItemTag(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

class CDRXV2Menu : public platform::Object {
public:
    using ItemAction = std::function<void(platform::ui::MenuItem&)>;

    explicit CDRXV2Menu(std::shared_ptr<platform::ui::Menu> menu = std::make_shared<platform::ui::Menu>())
        : mMenuP(std::move(menu))
    {
    }

    // None when the item is in no menu, or has no sub menu.
    static platform::Ref<CDRXV2Menu> menuWithNSMenu(std::shared_ptr<platform::ui::Menu> menu);
    static platform::Ref<CDRXV2Menu> menuWithNSMenuItem(const platform::ui::MenuItem* item);
    static platform::Ref<CDRXV2Menu> subMenuWithNSMenuItem(const platform::ui::MenuItem* item);

    OSStatus attach(std::shared_ptr<platform::ui::Menu> menu);
    std::shared_ptr<platform::ui::Menu> detach() { return std::exchange(mMenuP, nullptr); }
    platform::ui::Menu* getMenu() const { return mMenuP.get(); }
    const std::shared_ptr<platform::ui::Menu>& getMenuRef() const { return mMenuP; }
    bool isValid() const { return mMenuP != nullptr; }
    // A new empty menu with the default attributes in place of the held one.
    OSStatus createMenu();

    std::size_t getMenuItemCount() const { return mMenuP ? mMenuP->numberOfItems() : 0; }
    platform::ui::MenuItem* getMenuItemAt(std::size_t index) const { return mMenuP ? mMenuP->itemAt(index) : nullptr; }
    // The first item with the tag (compared as 32 bits); none when there is none.
    platform::ui::MenuItem* getMenuItemWithTagID(std::int64_t tag) const;
    // -1 when the item is not in this menu.
    std::int64_t getIndexOfMenuItem(const platform::ui::MenuItem* item) const;
    OSStatus addMenuItem(std::shared_ptr<platform::ui::MenuItem> item);
    OSStatus addMenuItem(const std::string& title, std::int64_t tag);
    OSStatus addSeparatorMenuItem();
    OSStatus insertMenuItem(std::shared_ptr<platform::ui::MenuItem> item, std::size_t index);
    OSStatus removeMenuItemAt(std::size_t index);
    OSStatus removeAllMenuItems();
    std::string getMenuItemToolTip(std::int64_t tag) const;
    // None clears the tool tip.
    OSStatus setMenuItemToolTip(const std::optional<std::string>& toolTip, std::int64_t tag);

    // The action of every item of the whole tree.
    OSStatus setMenuItemActionAndTarget(const ItemAction& action);
    OSStatus setAutoenablesItems(bool autoenables);
    OSStatus setAutoenablesItemsRecursively(bool autoenables);
    bool isAutoenablesItems() const { return mMenuP && mMenuP->autoenablesItems(); }
    // Items are enabled by the code only.
    OSStatus setDefaultMenuAttribute() { return setAutoenablesItemsRecursively(false); }
    OSStatus setDefaultMenuAttributeRecursively();

    bool isMyMenuItem(const platform::ui::MenuItem* item) const;
    // -50 (the out wrapper left alone) for a missing item or one without a sub menu.
    OSStatus getSubMenu(const platform::ui::MenuItem* item, platform::Ref<CDRXV2Menu>& outSubMenu) const;
    OSStatus getSubMenuWithMenuItemTagID(std::int64_t tag, platform::Ref<CDRXV2Menu>& outSubMenu) const;
    OSStatus getSubMenuWithIndex(std::size_t index, platform::Ref<CDRXV2Menu>& outSubMenu) const;
    bool isRootMenu() const { return mMenuP && !mMenuP->supermenu(); }

private:
    std::shared_ptr<platform::ui::Menu> mMenuP;
};
