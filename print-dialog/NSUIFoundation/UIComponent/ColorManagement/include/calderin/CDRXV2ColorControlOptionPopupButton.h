// The colour-control option popup: its top level lists the colour-matching modes ("CMat"), and the item of
// colour controls (tag 0) opens a sub-menu of the colour corrections ("CCor", the intent), so one choice
// there writes both settings. The face shows the chosen intent rather than the top-level item. The menus
// are built anew from the two settings' values at every refresh.
#pragma once

#include <calderin/CDRXV2SubMenuPopupButton.h>

class CDRXV2ColorControlOptionPopupButton : public CDRXV2DataIDRelatedSubMenuPopupButton {
public:
    static constexpr std::int64_t kColorControlsTag = 0;
    static constexpr std::int64_t kNoColorAdjustmentTag = 3;

    // The sub-menu popup's creation, the intent sub-menus, the items' actions; shown disabled (9) when
    // the colour mode is fixed to one value.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    // Sub-menus stand for the intent, with the item that opens them.
    std::optional<CDRXV2DataIDRelatedSubMenuInfoDic> onSetupDataIDRelatedSubMenuInfo(
        platform::ui::Menu& menu, platform::ui::MenuItem* parentItem) override;
    // The records of the menus, after an intent sub-menu is put under every top-level item of tag 0.
    OSStatus setupDataIDRelatedSubMenuInfo();
    // The values of "CCor" with their captions and tool tips as the item's sub-menu; -50 when the plain
    // popup's intent allows no value at all.
    virtual OSStatus setupIntentSubMenuItem(platform::ui::MenuItem& item);
    // The top level from every value of the colour mode (the sub-menus go with it).
    OSStatus updateControlMenuItem() override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The face for the colour mode's value: -50 for a value outside 0 to 3 or without its item.
    using CDRXV2DataIDRelatedSubMenuPopupButton::updateCellMenuItem;
    virtual OSStatus updateCellMenuItem(std::int64_t value, const CDRXV2DataRange& range);
    // The sub-menu item of the current intent; -108 when there is none.
    OSStatus getCurrentIntentMenuItem(platform::ui::MenuItem*& outItem) const;
    // Under the matching matrix's rule, the top-level item of no colour adjustment leaves the menu; -50
    // when there is none. No refresh calls it: the popup keeps that choice, as the print setting pane's does.
    OSStatus hideNCACellMenuItem();

protected:
    // The intent's values for the sub-menu.
    virtual OSStatus getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const;
    OSStatus showMenuItem(platform::ui::MenuItem& item);
    platform::ui::MenuItem* getRootMenuItem(std::int64_t tag) const;
};

// The large-format pane's variant: the sub-menu lists only the allowed intents, and the face shows the
// intent also when the colour mode is fixed.
class CDRXV2ColorControlOptionDynamicPopupButton : public CDRXV2ColorControlOptionPopupButton {
public:
    void setupIsDynamicMenuItem() override { }
    OSStatus updateCellMenuItem(std::int64_t value, const CDRXV2DataRange& range) override;

protected:
    OSStatus getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const override;
};
