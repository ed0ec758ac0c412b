// The output-size choice of the large-format print-setting pane ("OutSizSt"): a popup whose menu is built
// once from all the setting's values (fit to roll and just size carry sub menus of their own values), the
// specify-size dialog it opens, and the switch tab view that shows the output-paper popup or the output
// paper's text beside it. Main thread only; the dialog runs modally.
#pragma once

#include <calderin/CDRXV2ControlMenu.h>
#include <calderin/CDRXV2DialogOpenPopupButton.h>
#include <calderin/CDRXV2TabView.h>

#include <string>

class CDRXV2OutputSizeSettingMenu : public CDRXV2ControlMenu {
public:
    // The values of "OutSizSt" that make the top-level items and the two sub menus.
    static constexpr std::int64_t kSameSize = 0;
    static constexpr std::int64_t kFitToRoll = 1;
    static constexpr std::int64_t kFitToOutputSize = 2;
    static constexpr std::int64_t kSpecifySize = 3;
    static constexpr std::int64_t kJustSize = 4;
    static constexpr std::int64_t kBanner = 5;

    CDRXV2OutputSizeSettingMenu() : CDRXV2ControlMenu(std::make_shared<platform::ui::Menu>()) { }

    // One top-level item per value 0 to 5 in the setting's order, the sub menus of 10-19 and 40-49 under
    // items 1 and 4; -50 with the menu left alone when the setting has no value at all, and a caption
    // that cannot be read ends the build with the items made so far.
    virtual OSStatus buildOutputSizeSettingMenu();
    OSStatus createOutputSettingForSameMenuItem(CDRXV2Menu& menu, const std::string& title);
    OSStatus createOutputSettingForFitToRollMenuItem(CDRXV2Menu& menu, const std::string& title);
    OSStatus createOutputSettingForFitToOutputSizeMenuItem(CDRXV2Menu& menu, const std::string& title);
    OSStatus createOutputSettingForSpecifySizeMenuItem(CDRXV2Menu& menu, const std::string& title);
    OSStatus createOutputSettingForJustSizeMenuItem(CDRXV2Menu& menu, const std::string& title);
    OSStatus createOutputSettingForBannerMenuItem(CDRXV2Menu& menu, const std::string& title);

    OSStatus getAllDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange) const;
    OSStatus getLocalizeStringByDataID(DataID dataID, std::int64_t value, std::string& outString) const;

private:
    // The sub menu of every value from `first` to `last` under the item of `parentTag`.
    OSStatus createSubMenu(CDRXV2Menu& menu, std::int64_t parentTag, std::int64_t first, std::int64_t last);
};

class CDRXV2OutputSizeSettingPopupButton : public CDRXV2DialogOpenPopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    // The menu is built here only; later refreshes change item states, not items. One allowed value
    // leaves the popup shown and enabled.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateOutputSizeSettingMenu();

    using CDRXV2DialogOpenPopupButton::onClicked;
    // A parent item only refreshes the pane; another choice is written; specify size opens the dialog,
    // whose Cancel puts the previous choice back.
    OSStatus onClicked() override;
    // The item states of the whole tree, the state of the number of allowed values, then the face.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Enabled by the allowed values, checked for the current one; the popup shows the top-level item
    // above the current value. -50 when no item carries the current value.
    OSStatus updateMenuItemCellState(platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value,
        const CDRXV2DataRange& range) override;
    // The face: the top-level item above the current value's item; -50 when none has that value.
    OSStatus updateCellMenuItem(std::int64_t value) override;

    // The control-state word of a fixed choice.
    static constexpr std::uint32_t kOneValueControlState = 5;
};

// "EXPA.PU" (the output-paper popup) while "OutSizSt" is 2, "EXPA.ST" (the output paper's text) otherwise.
class CDRXV2OutputSizeSwitchTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view);
    // A failed read counts as 0; a failed selection returns its code.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The items follow the setting; the user never switches them.
    void tabViewDidSelectTabViewItem(platform::ui::TabViewItem&) override { }
};
