// The paper controls of the large-format print-setting pane: the media popup with its user-media group and
// automatic-media entry, the paper source popup, the captions of what the printer reports and of the
// current media and feed, the automatic paper setting box and the two tab views that show a caption in
// place of a popup while that setting is on. Each refresh recomputes what it shows from the settings model
// and the printer-status model; only the box keeps a value of its own. Main thread only.
#pragma once

#include <calderin/CDRXV2CheckBox.h>
#include <calderin/CDRXV2PrintSettingControls.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/CDRXV2TextField.h>

#include <limits>

class CDRXV2DataRange;
class CDRXV2LFPPaperSettingInfoPrinterStatusDataManager;
class CDRXV2MediaGroupingMediaMenuItem;
class CDRXV2MediaGroupingMenuItem;

// Every state type of the control's allowed values shows and enables it.
OSStatus drxShowAndEnableInEveryState(CDRXV2Control& control);

// A media identifier from 10000 on is a user medium: the driver's media value is the identifier modulo
// 10000 and the whole identifier is kept in "UserMedi".
class CDRXV2LFPV2_MediaGroupingPopupButton : public CDRXV2MediaGroupingPopupButton {
public:
    // Rebuilds the user-media group from the latest grouping tree, then shows the value; -50 when a
    // grouping entry or menu item is missing.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus updateMenuItemCellState(platform::ui::Menu& menu, platform::ui::MenuItem& item, std::int64_t value,
        const CDRXV2DataRange& range) override;
    // Nothing is shown in the cell while automatic media is selected.
    using CDRXV2MediaGroupingPopupButton::updateCellMenuItem;
    OSStatus updateCellMenuItem(std::int64_t value, const CDRXV2DataRange& range);
    OSStatus updateMediaGroupingMediaMenuItemState(
        CDRXV2MediaGroupingMediaMenuItem& item, std::int64_t value, const CDRXV2DataRange& range);
    OSStatus updateMediaGroupingMenuItemControlState(platform::ui::Menu& menu, CDRXV2MediaGroupingMenuItem& item,
        std::int64_t value, const CDRXV2DataRange& range);
    // The media setting, or "UserMedi" from 10000 on; the invalid value when the setting cannot be read.
    std::int64_t getControlValue() const override;
    using CDRXV2MediaGroupingPopupButton::onClicked;
    OSStatus onClicked() override;
    OSStatus onMediaGroupingMediaMenuItemClicked(CDRXV2MediaGroupingMediaMenuItem& item);
    OSStatus onMediaGroupingAutoMenuItemClicked(CDRXV2MediaGroupingMediaMenuItem& item);
    bool isSupportMediaAuto() const;
    bool isSelectMediaAuto() const;

private:
    OSStatus updateUserDefinedMediaGroup();
};

class CDRXV2LFPV2_PaperSourcePopupButton : public CDRXV2PaperSourcePopupButton {
};

// The captions stay shown and enabled whatever the number of allowed values.
class CDRXV2LFPV2_CaptionTextField : public CDRXV2TextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;

protected:
    // The pane's large-format paper-setting status model; raises -108 for none or another kind.
    CDRXV2LFPPaperSettingInfoPrinterStatusDataManager* getLFPPaperSettingStatus() const;
};

// The medium the printer reports for the current paper path, "-" when it reports none; the text is its
// own tool tip.
class CDRXV2PrinterMediaStaticTextField : public CDRXV2LFPV2_CaptionTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The size of the sheet the printer reports for the current paper path, "-" on a roll path or when it
// reports none.
class CDRXV2SheetPaperSizeTextField : public CDRXV2LFPV2_CaptionTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2MediaGroupingTextField : public CDRXV2LFPV2_CaptionTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2FeedSourceTextField : public CDRXV2LFPV2_CaptionTextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// "AutPprSt" can be on only while the printer has reported its paper. The box keeps the user's choice
// while the printer's answer forces it off (no values, a time-out, offline), and gives it back after a
// later reply. The setting it forces is written once the refresh has ended, as the classic panes' refresh
// writes are, and a refresh that its own change starts does not start another, so a refused write ends.
class CDRXV2AutoPaperSettingCheckBox : public CDRXV2CheckBox {
public:
    CDRXV2AutoPaperSettingCheckBox() { init(); }
    OSStatus init();
    using CDRXV2CheckBox::onClicked;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

    std::int64_t getSaveingValue() const { return mSaveingValue; }
    std::int32_t getStatusReplyErrCondition() const { return mStatusReplyErrCondition; }

private:
    // Before the first reload the choice counts as on.
    std::int64_t mSaveingValue = std::numeric_limits<std::int64_t>::min();
    std::int32_t mStatusReplyErrCondition = 1;
    bool mIsUpdatingControlsData = false;
};

// Shows the caption tab while the printer is connected and "AutPprSt" is 1, the popup tab otherwise.
class CDRXV2LFPAutoSettingSwitchTabView : public CDRXV2TabView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    virtual const char* popupIdentifier() const = 0;
    virtual const char* captionIdentifier() const = 0;
};

class CDRXV2LFPFeedSourceSwitchForAutoSettingTabView : public CDRXV2LFPAutoSettingSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);

protected:
    const char* popupIdentifier() const override { return "FdSr.PU"; }
    const char* captionIdentifier() const override { return "FdSr.ST"; }
};

class CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView : public CDRXV2LFPAutoSettingSwitchTabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);

protected:
    const char* popupIdentifier() const override { return "MdGr.PU"; }
    const char* captionIdentifier() const override { return "MdGr.ST"; }
};
