// Popups whose menu is a tree. The plain kind holds values of its one setting in every menu: the face
// shows the current value's item wherever it sits, check marks show it, and every click is handled.
// The DataID-related kind gives each menu a setting of its own (a record per menu: its DataID and the
// item that opens it); a click writes the whole path, the root menu's setting first.
#pragma once

#include <calderin/CDRXV2PopupButton.h>

#include <map>
#include <optional>

class CDRXV2DataArray;
class CDRXV2DataRange;

class CDRXV2SubMenuPopupButton : public CDRXV2PopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The tree is the nib's or its menu class's; it is not rebuilt from the setting's values.
    OSStatus updateControlMenuItem() override { return kDRXNoErr; }
    // During a click, the chosen item's value; otherwise the selected item's.
    std::int64_t getControlValue() const override;

    // Every item of the tree, depth first: an item enabled when its menu's range allows its tag, a root
    // item selected when it carries its menu's value, then the item's own state; the first failure ends
    // it, and so does a tree deeper than the menu walk takes.
    OSStatus updateMenuState(platform::ui::Menu& root, std::int64_t value, const CDRXV2DataRange& range);
    virtual OSStatus updateMenuItemCellState(
        platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value, const CDRXV2DataRange& range);
    // The face of the value's item; -50 when no item of the tree carries the value.
    virtual OSStatus updateCellMenuItem(std::int64_t value);
    // The menu's own item first, then its sub menus in order, depth first; none in a tree too deep.
    static platform::ui::MenuItem* findMenuItem(platform::ui::Menu& menu, std::int64_t tag);

protected:
    // The value and range a menu's items are judged by; the base leaves the popup's own (`range` none).
    virtual OSStatus getMenuValues(platform::ui::Menu& menu, std::int64_t& value, platform::Ref<CDRXV2DataRange>& range);
    // For the popups whose groups are items of their own: a group's item writes nothing, and the
    // controls of the popup's view are refreshed (reason 1), which puts the current value back.
    OSStatus refreshAfterGroupItemClick();
    // Writes the chosen value of the popup's setting unless it is the current one; either way the
    // setting counts as changed in the usage data, unless the write was refused.
    OSStatus changeToChosenValue(std::int64_t value);
};

// A menu's setting and the item of the enclosing menu that opens it.
struct CDRXV2DataIDRelatedSubMenuInfoDic {
    std::optional<DataID> mDataID;
    std::weak_ptr<platform::ui::MenuItem> mParentMenuItem;
};

class CDRXV2DataIDRelatedSubMenuPopupButton : public CDRXV2SubMenuPopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setupDataIDRelatedSubMenuInfo();
    // The record of one menu; the base gives the root menu the popup's setting and other menus none.
    virtual std::optional<CDRXV2DataIDRelatedSubMenuInfoDic> onSetupDataIDRelatedSubMenuInfo(
        platform::ui::Menu& menu, platform::ui::MenuItem* parentItem);
    // None for a menu without a record.
    const CDRXV2DataIDRelatedSubMenuInfoDic* getDataIDRelatedSubMenuInfoDic(const platform::ui::Menu* menu) const;

    OSStatus updateMenuItemCellState(platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value,
        const CDRXV2DataRange& range) override;
    bool isAllSuperMenuCellStateSpecificState(const platform::ui::MenuItem& item, platform::ui::ControlState state) const;

    using CDRXV2SubMenuPopupButton::onClicked;
    OSStatus onClicked() override;
    // The pairs of the path from the root to the item, root first. Where two menus of the path share a
    // setting, it is written once, in the root's place, with the value nearest the chosen item.
    OSStatus createDataArrayWithMenuItem(platform::ui::MenuItem& item, CDRXV2DataArray& dataArray) const;

    // Each menu's items show the captions of that menu's own setting.
    DataID getLocalizeDataIDOfMenu(const platform::ui::Menu& menu) const override;

protected:
    // Each menu's items are judged by that menu's own setting; a menu without a record fails.
    OSStatus getMenuValues(platform::ui::Menu& menu, std::int64_t& value, platform::Ref<CDRXV2DataRange>& range) override;

private:

    std::map<const platform::ui::Menu*, CDRXV2DataIDRelatedSubMenuInfoDic> mDataIDRelatedSubMenuInfoListDicP;
};
