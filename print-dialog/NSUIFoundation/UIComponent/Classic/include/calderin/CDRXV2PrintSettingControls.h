// The wrappers only the print-setting pane uses: popups whose menus the UI manager builds (media, grouped
// media, paper source, feed source, manual preset), the mode popup, the text fields that stand in for a
// popup of a setting with one value, the five quality captions, the quality picture, the automatic
// priority slider and the clear-ink box. A refresh shows what the settings say now; a click that changes
// settings refreshes the whole pane with the changes, so the controls that depend on another setting
// follow then.
#pragma once

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2ColorControlOptionPopupButton.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2MediaGroupingMediaMenuItem;
class CDRXV2MediaGroupingMenu;

// A popup whose menu wrapper is made by the class and filled by the UI manager's build of one kind. The
// kinds that stand for a choice of sources hide with a single value and are built again at a refresh.
class CDRXV2BuiltMenuPopupButton : public CDRXV2PopupButton {
public:
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Empties the menu and builds it again through the UI manager.
    OSStatus rebuildMenu();

protected:
    virtual std::int32_t menuKind() const = 0;
    virtual bool isSourceMenu() const { return false; }
    // For a source menu: whether a refresh over these allowed values builds the menu again.
    virtual bool isRebuildMenu(const CDRXV2DataRange& range) const { return range.getAvailableRangeCount() >= 2; }
};

class CDRXV2MediaPopupButton : public CDRXV2BuiltMenuPopupButton {
public:
    CDRXV2MediaPopupButton() { initializeClass_CDRXMediaPopupButton(); }
    ~CDRXV2MediaPopupButton() override { cleanUpClass_CDRXMediaPopupButton(); }
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    OSStatus updateMediaMenu() { return rebuildMenu(); }

protected:
    std::int32_t menuKind() const override { return 1; }

private:
    OSStatus initializeClass_CDRXMediaPopupButton() { return kDRXNoErr; }
    OSStatus cleanUpClass_CDRXMediaPopupButton() { return kDRXNoErr; }
};

// Hidden while the paper source has one value; the menu is built again at a refresh whenever the paper
// source has two or more, so it follows the link rules of the last change.
class CDRXV2PaperSourcePopupButton : public CDRXV2BuiltMenuPopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    // The base click, then the paper-size bookkeeping learns that the paper source caused the change.
    using CDRXV2PopupButton::onClicked;
    OSStatus onClicked() override;
    OSStatus updatePaperSourceMenu() { return rebuildMenu(); }

protected:
    std::int32_t menuKind() const override { return 2; }
    bool isSourceMenu() const override { return true; }
};

// Always shown and enabled; while the paper source allows nothing, the first item shows.
class CDRXV2DisplayAlwaysPaperSourcePopupButton : public CDRXV2PaperSourcePopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateMenuItemState(std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex) override;

protected:
    bool isRebuildMenu(const CDRXV2DataRange&) const override { return true; }
};

class CDRXV2FeedSourcePopupButton : public CDRXV2BuiltMenuPopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    OSStatus updateFeedSourceMenu() { return rebuildMenu(); }

protected:
    std::int32_t menuKind() const override { return 7; }
    bool isSourceMenu() const override { return true; }
};

class CDRXV2ManualPresetPopupButton : public CDRXV2BuiltMenuPopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    OSStatus updateManualPresetMenu() { return rebuildMenu(); }

protected:
    std::int32_t menuKind() const override { return 6; }
};

// Disabled with a single value; every item shows the caption of "PrntMode" for its tag.
class CDRXV2ModeSelectPopupButton : public CDRXV2PopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setupLocalizeControl() override;
};

// The media as a tree of groups. The face names the group of the current media; choosing a group item
// only refreshes the pane, choosing a media writes it (as "MdGropID" where the model shows one entry per
// media group, else "Medi") and notes the change in the usage record even when it is the current one.
class CDRXV2MediaGroupingPopupButton : public CDRXV2SubMenuPopupButton {
public:
    CDRXV2MediaGroupingPopupButton() { initializeClass_CDRXMediaGroupingPopupButton(); }
    ~CDRXV2MediaGroupingPopupButton() override { cleanUpClass_CDRXMediaGroupingPopupButton(); }

    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateMediaMenu();
    // The invalid value when the setting cannot be read.
    std::int64_t getControlValue() const override;
    // The selection follows from the item states.
    OSStatus setControlValue(std::int64_t) override { return kDRXNoErr; }
    OSStatus updateMenuItemCellState(platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value,
        const CDRXV2DataRange& range) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // -50 when no media item carries the value.
    OSStatus updateCellMenuItem(std::int64_t value) override;
    using CDRXV2SubMenuPopupButton::onClicked;
    OSStatus onClicked() override;
    // -50 (none) when the tree has no item of that media.
    OSStatus findMediaGroupingMediaMenuItemByMediaID(std::int64_t mediaID, CDRXV2MediaGroupingMediaMenuItem*& outItem);

private:
    CDRXV2MediaGroupingMenu* getMediaGroupingMenu() const;
    OSStatus initializeClass_CDRXMediaGroupingPopupButton() { return kDRXNoErr; }
    OSStatus cleanUpClass_CDRXMediaGroupingPopupButton() { return kDRXNoErr; }
};

// Stands in for a popup of its setting: hidden while the setting has several values, shown with the
// caption of the current value otherwise.
class CDRXV2SingleValueTextField : public CDRXV2TextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    virtual const char* settingCode() const = 0;
};

class CDRXV2PaperSourceTextField : public CDRXV2SingleValueTextField {
protected:
    const char* settingCode() const override { return "PSrc"; }
};

class CDRXV2InkSelectorTextField : public CDRXV2SingleValueTextField {
protected:
    const char* settingCode() const override { return "MeInSeNm"; }
};

class CDRXV2SelectBlackInkTextField : public CDRXV2SingleValueTextField {
protected:
    const char* settingCode() const override { return "SelBKInk"; }
};

// The caption of quality level N keeps the nib's text; it is enabled exactly while "Mode" is 3 (the
// user's own quality) and "Qual" allows 100 + N.
class CDRXV2QualityLevelTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    virtual std::int64_t level() const = 0;
};

template <int N> class CDRXV2QualityLevelNTextField : public CDRXV2QualityLevelTextField {
protected:
    std::int64_t level() const override { return N; }
};
using CDRXV2QualityLevel1TextField = CDRXV2QualityLevelNTextField<1>;
using CDRXV2QualityLevel2TextField = CDRXV2QualityLevelNTextField<2>;
using CDRXV2QualityLevel3TextField = CDRXV2QualityLevelNTextField<3>;
using CDRXV2QualityLevel4TextField = CDRXV2QualityLevelNTextField<4>;
using CDRXV2QualityLevel5TextField = CDRXV2QualityLevelNTextField<5>;

// The picture the driver data name for the current quality; an empty name shows none.
class CDRXV2QualityImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The allowed values of "APri" are the slider's positions 0, 1, 2 ...: as many tick marks as values.
class CDRXV2AutoPrioritySlider : public CDRXV2Slider {
public:
    OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range) override;
    // Nothing shows unless the value is one of the positions and there are two or more.
    OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range) override;
};

// Ticked for "CInk" 3, clear for 0; any other value shows nothing.
class CDRXV2ClearInkCheckBox : public CDRXV2CheckBox {
public:
    std::int64_t getControlValue() const override;
    OSStatus setControlValue(std::int64_t value) override;
    OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range) override;
};

// The colour-control popup of the print-setting pane: its intent sub-menu lists only the intents allowed
// now, and an intent that allows none leaves the sub-menu empty without failing.
class CDRXV2ColorControlOptionCombinedPopupButton : public CDRXV2ColorControlOptionPopupButton {
protected:
    OSStatus getIntentRange(platform::Ref<CDRXV2DataRange>& outRange) const override;
};
