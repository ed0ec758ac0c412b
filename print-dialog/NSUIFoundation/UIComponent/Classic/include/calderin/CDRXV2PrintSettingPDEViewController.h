// The classic print-setting pane's controller: four tag tables (main view, automatic-mode options, manual
// preset, advanced options), the tab views it knows and a view-class rule pick each nib view's wrapper and
// setting; the set-up gives the wrappers their show, hide and enable rules; the pane's height follows the
// advanced area ("ECAv") and the alert message, never below 173 points. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/UDRXV2PaneTagTable.h>

class CDRXV2ControlContainer;
class CDRXV2PrintSettingPanelObject;

class CDRXV2PrintSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // The lowest a classic pane ever gets.
    static constexpr double kMinimumPaneHeight = UDRXV2PaneTagTable::kMinimumPaneHeight;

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
    // Stops the status timer, shows the reply on the display button of the container (missing: -50 when it
    // is required, and nothing refreshed) and refreshes the pane (reason 1).
    static OSStatus showPrinterStatusReply(
        CDRXV2PDEViewController& controller, CDRXV2ControlContainer* container, bool buttonRequired);

    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus hideDialog();
    OSStatus updateWithPrinterStatusReply() override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;

    // None when the pane's panel object is of another class.
    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;
};
