// The purpose details dialog of the large-format print-setting pane: a list of every purpose and, for the
// one selected there, its picture, its summary (or an alert text), a caution icon while it cannot be
// chosen under the current settings, and an outline of the settings its preset implies. The dialog
// writes no setting: a selection only refreshes the dialog, and closing it refreshes the pane. Main
// thread only, inside the dialog's modal run.
#pragma once

#include <calderin/CDRXV2DialogOpenButton.h>
#include <calderin/CDRXV2HelpButton.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TableView.h>
#include <calderin/CDRXV2TextField.h>

#include <platform/core/Value.h>

// Opens the dialog in a resizable window; the first opening fixes its limits: the first frame's size at
// least, one and a half times it at most.
class CDRXV2PurposeSettingDetailsDialogButton : public CDRXV2DialogOpenButton {
public:
    OSStatus prepareCreateWindow() override;
    OSStatus willShowModalDialog() override;
    bool isFirstDisplay() const { return mIsFirstDisplay; }

private:
    bool mIsFirstDisplay = true;
};

class CDRXV2PurposeSetingDetailsDialogView : public CDRXV2PDEDialogView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override;
    std::uint32_t priorityID() const override { return 2; }
    bool isParentDialogView(const CDRXV2PDEDialogView*) const override { return false; }

protected:
    std::string_view kitClassName() const override { return "CDRXV2PurposeSetingDetailsDialogView"; }
};

class CDRXV2PurposeSetingDetailsDialogPDEViewController : public CDRXV2PDEDialogViewController {
public:
    // Tags 1 to 5, 1000 and 9999; any other tag fails.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // The caution icon, then the dialog's title.
    OSStatus initializeControls() override;
};

// The purposes: every value of the full range of "Manu" but its first, row r standing for the value at
// index r + 1. A selection refreshes the dialog and writes nothing.
class CDRXV2PurposeSettingListTableView : public CDRXV2TableView {
public:
    static constexpr std::int32_t kPaneID = 1;

    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    std::size_t numberOfRowsInTableView() const override;
    platform::Value objectValueForRow(std::size_t row) const override;
    // The purpose of the selected row; the invalid value without one.
    std::int64_t getControlValue() const override;
    // The first value of the full range selects no row; -50 for a value outside it.
    OSStatus setControlValue(std::int64_t value) override;
    // A first showing (reason 0) selects the purpose in use and refreshes the whole dialog; later ones
    // keep the user's selection.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus onClicked(platform::ui::UIObject* sender) override;

    // What the driver's preset of the purpose sets, asked under the current settings with that purpose;
    // the conditions asked under come back too. -50 when the driver has no such preset.
    OSStatus getPurposePresetDatas(std::int64_t purposeID, platform::Value& outPresetDatas,
        platform::Value* outConditions = nullptr) const;
    // The list of the control's dialog; none when pane 1 is missing or of another class.
    static CDRXV2PurposeSettingListTableView* findIn(const CDRXV2Control& control);

private:
    OSStatus getFullRange(platform::Ref<CDRXV2DataRange>& outRange) const;
};

// The selected purpose's picture, as its preset names it; cleared when there is no preset.
class CDRXV2PurposeSettingImageView : public CDRXV2ImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// Shown while the selected purpose is not allowed now.
class CDRXV2PurposeAlertSystemIconImageView : public CDRXV2SystemIconImageView {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The selected purpose's summary from its preset, or the alert text without one.
class CDRXV2PurposeAlertTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The help of the purpose dialog (kind 1).
class CDRXV2PurposeSettingDetailsDialogHelpButton : public CDRXV2HelpButton {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};
