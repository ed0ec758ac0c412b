// Wrappers of the pop-up menus of controls. Each menu kind fills its menu from the settings model in its
// own build operation; until the control library brings them, the build operations only note that
// they ran.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/ui/Menu.h>

#include <memory>
#include <string>
#include <vector>

class CDRXV2Menu : public platform::Object {
public:
    explicit CDRXV2Menu(std::shared_ptr<platform::ui::Menu> menu = std::make_shared<platform::ui::Menu>())
        : mMenuP(std::move(menu))
    {
    }

    platform::ui::Menu* getMenu() const { return mMenuP.get(); }
    std::size_t getMenuItemCount() const { return mMenuP ? mMenuP->numberOfItems() : 0; }
    OSStatus removeAllMenuItems();
    // The build operations that have run on this menu, in order.
    const std::vector<std::string>& builds() const { return mBuilds; }

protected:
    OSStatus noteBuild(const char* operation);

private:
    std::shared_ptr<platform::ui::Menu> mMenuP;
    std::vector<std::string> mBuilds;
};

class CDRXV2MediaMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    virtual OSStatus buildMediaMenu() { return noteBuild("buildMediaMenu"); }
};
class CDRXV2MediaGroupingMenu : public CDRXV2MediaMenu {
public:
    using CDRXV2MediaMenu::CDRXV2MediaMenu;
};
class CDRXV2PaperSourceMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildPaperSourceMenu() { return noteBuild("buildPaperSourceMenu"); }
};
class CDRXV2PaperSizeMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildPaperSizeMenu() { return noteBuild("buildPaperSizeMenu"); }
};
class CDRXV2RollPaperWidthMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildRollPaperWidthMenu() { return noteBuild("buildRollPaperWidthMenu"); }
};
class CDRXV2ManualPresetMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildManualPresetMenu() { return noteBuild("buildManualPresetMenu"); }
};
class CDRXV2FeedSourceMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildFeedSourceMenu() { return noteBuild("buildFeedSourceMenu"); }
};
class CDRXV2PurposeGroupingMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildPurposeMenu() { return noteBuild("buildPurposeMenu"); }
};
class CDRXV2OutputSizeSettingMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildOutputSizeSettingMenu() { return noteBuild("buildOutputSizeSettingMenu"); }
};
class CDRXPentrowExpantionMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildPentrowExpantionMenu() { return noteBuild("buildPentrowExpantionMenu"); }
};
class CDRXV2ColorControlOptionFlatMenu : public CDRXV2Menu {
public:
    using CDRXV2Menu::CDRXV2Menu;
    OSStatus buildColorControlOptionFlatMenu() { return noteBuild("buildColorControlOptionFlatMenu"); }
};
