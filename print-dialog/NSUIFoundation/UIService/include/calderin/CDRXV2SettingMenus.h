// The setting menus: control menus that fill themselves with one item per value of one setting (tag =
// the value's low 32 bits, title = its caption), built only through the UI manager after it emptied them.
// Every value of the setting, so the popup greys those not allowed now: media ("Medi"), roll-paper width
// ("RoWd") and manual preset ("Manu", a separator after the preset 0). The allowed values, or the current
// value alone when none is allowed: paper source ("PSrc"), feed source ("FdSo"), Pentrow expansion
// ("OMAL"). The paper-size menu builds nothing. A build answers 0 or -50 and leaves what it appended.
#pragma once

#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2MenuItem.h>

#include <platform/ui/Menu.h>

#include <memory>
#include <string>

// A setting menu holds an empty menu of its own until its control's menu replaces it.
class CDRXV2SettingMenu : public CDRXV2ControlMenu {
public:
    CDRXV2SettingMenu() : CDRXV2ControlMenu(std::make_shared<platform::ui::Menu>()) { }
};

class CDRXV2MediaMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildMediaMenu();
};

class CDRXV2MediaMenuItem : public CDRXV2ControlMenuItem {
public:
    OSStatus onInitialize(CDRXV2MediaMenu* menu, const std::string& title, std::int64_t tag);
    CDRXV2MediaMenu* getMediaMenu() const;
};

class CDRXV2PaperSourceMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildPaperSourceMenu();
};

class CDRXV2PaperSizeMenu : public CDRXV2SettingMenu {
public:
    // Builds nothing: the menu stays as the UI manager left it, empty.
    virtual OSStatus buildPaperSizeMenu() { return kDRXNoErr; }
};

class CDRXV2RollPaperWidthMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildRollPaperWidthMenu();
};

class CDRXV2ManualPresetMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildManualPresetMenu();
};

class CDRXV2FeedSourceMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildFeedSourceMenu();
};

class CDRXPentrowExpantionMenu : public CDRXV2SettingMenu {
public:
    virtual OSStatus buildPentrowExpantionMenu();
};
