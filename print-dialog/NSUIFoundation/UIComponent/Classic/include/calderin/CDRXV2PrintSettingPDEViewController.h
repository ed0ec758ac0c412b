// The classic print-setting pane's controller: four tag tables (main view, automatic-mode options, manual
// preset, advanced options) and two view-class rules pick each nib view's wrapper and setting; the set-up
// gives the wrappers their show, hide and enable rules; the pane's height follows the advanced area
// ("ECAv") and the alert message, never below 173 points. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2PrintSettingPanelObject;

class CDRXV2PrintSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // The lowest a classic pane ever gets.
    static constexpr double kMinimumPaneHeight = 173;

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // Each -50 for a tag outside its table.
    OSStatus getControlCreationDataByTagIDForPrintSettingView(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForAutoModeOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForManualPresetOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByTagIDForAdvanceOption(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;

    OSStatus initializeControls() override;
    OSStatus onSetupPDEViewHeightInfo() override;

    // The height the pane wants now; sets the view's frame only when that differs from it.
    platform::ui::Rect frame() const override;
    // The rectangle without the alert's height while no alert shows, and never below 173 points.
    platform::ui::Rect frameByAlertStatus(platform::ui::Rect rect) const;

    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus hideDialog();
    OSStatus updateWithPrinterStatusReply() override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;

    // None when the pane's panel object is of another class.
    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;

private:
    // Fills the record from a table row; a row without a class takes the class rule of the view.
    OSStatus fillRecord(platform::ui::View* view, const char* className, DataID dataID, SNSControlCreationData& record);
};
