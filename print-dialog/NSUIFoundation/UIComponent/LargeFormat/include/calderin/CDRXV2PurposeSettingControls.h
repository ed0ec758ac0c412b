// The large-format print-setting pane's purpose controls: the purpose popup (one item per purpose group,
// each with a sub menu of its purposes), the current purpose's picture and summary, the tab views that
// follow the print mode, the simple-setting mode and whether a purpose is set, and the caption of the
// current colour control. A purpose is one setting ("Manu"); the driver changes what the purpose implies
// and reports it back, so nothing here writes any other setting. Main thread only.
#pragma once

#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2PurposeGroupingMenu;
class CDRXV2PurposeGroupingMenuItem;
class CDRXV2PurposeSubMenuItem;

// The popup keeps no value of its own: it reads "Manu" at every refresh and shows the current purpose's
// item, whose name is the face, never a group's. While no purpose is set (a value no item carries, such as
// 0) it selects nothing and its face is empty.
class CDRXV2PurposeSettingPopupButton : public CDRXV2SubMenuPopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    CDRXV2PurposeGroupingMenu* getPurposeGroupingMenu() const;
    // Binds "Manu" and builds the menu from the purpose tree once; without a tree the menu stays empty
    // and the creation fails.
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updatePurposeMenu();

    // "Manu" as the settings model holds it; the invalid value when it cannot be read.
    std::int64_t getControlValue() const override;
    OSStatus setControlValue(std::int64_t) override { return kDRXNoErr; }

    OSStatus updateMenuItemCellState(platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value,
        const CDRXV2DataRange& range) override;
    OSStatus updatePurposeGroupingMenuItemState(
        CDRXV2PurposeGroupingMenuItem& item, std::int64_t value, const CDRXV2DataRange& range);
    OSStatus updatePurposeSubMenuItemState(CDRXV2PurposeSubMenuItem& item, std::int64_t value, const CDRXV2DataRange& range);
    // Selects the group in the cell when it holds the current purpose.
    OSStatus updatePurposeGroupingMenuItemControlState(
        CDRXV2PurposeGroupingMenuItem& item, std::int64_t value, const CDRXV2DataRange& range);
    // The cell shows the current purpose's item, or nothing when there is none.
    OSStatus updateCellMenuItem(std::int64_t value) override;
    // The purpose's item in the group of the current purpose, else at the top level.
    bool findPurposeSubMenuItemByPurposeID(std::int64_t purposeID, CDRXV2PurposeSubMenuItem*& outItem);

    using CDRXV2SubMenuPopupButton::onClicked;
    // A group's item writes nothing and refreshes the pane; a purpose's writes "Manu" alone; any other
    // sender fails.
    OSStatus onClicked() override;
    OSStatus onPurposeGroupingMenuItemClicked(CDRXV2PurposeGroupingMenuItem& item);
    OSStatus onPurposeSubMenuItemClicked(CDRXV2PurposeSubMenuItem& item);
};

// The picture of the current "PurpImag" value: an empty name clears it; no name fails and keeps the old.
class CDRXV2PurposeSettingSummaryImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The caption of the current "PurpSumm" value, shown and enabled however many values it allows.
class CDRXV2PurposeSettingSummaryTextField : public CDRXV2TextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// One page per print mode ("Mode.1", "Mode.3" ...): the first page whose value is its setting's current
// one is shown; with none, the plain tab view's rule.
class CDRXV2PurposeSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// One page per simple-setting mode ("SMPL.1", "SMPL.0"), switched by the plain tab view's rule.
class CDRXV2LFPSimpleSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view);
};

// "INK.ST" while a purpose is set, "INK.PU" while none is ("Manu" 0).
class CDRXV2LFPPurposeSettingColorTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// "CCor.PU" while no purpose is set and "CMat" offers a choice, "CCor.ST" otherwise.
class CDRXV2LFPPurposeSettingColorControlTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The caption of the colour correction ("CCor") or of the colour mode ("CMat"), by ink and mode; a failed
// read keeps the text.
class CDRXV2LFPPurposeSettingColorControlStaticTextField : public CDRXV2TextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The setting whose caption shows for those values of "Ink_" and "CMat".
    static DataID captionDataID(std::int64_t ink, std::int64_t colorMode);
};
