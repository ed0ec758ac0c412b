// The large-format print-setting pane's view and view controller. The controller gives every layout view
// its control class and setting (the tag table, then views known by class), sets the initial states and
// alert icons, attaches the pane's dialogs to the controls that open them, hands the float window to the
// alert icons and the connection picture, and shows a finished printer-status poll: the printer's
// automatic values applied, the pane refreshed, and on a warning the status alert dialog. Controls of the
// pane reach their panel object and the printer-status model through it. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PrinterStatusDataManager;

class CDRXV2LFPV2_PrintSettingView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController) override;
};

class CDRXV2LFPV2_PrintSettingPDEViewController : public CDRXV2PDEViewController {
public:
    // The tag table, falling back to the framework's rule for tags outside it.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // The table itself: -50 for a tag that is not in it.
    OSStatus getControlCreationDataByTagIDForPrintSettingView(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record);
    OSStatus getControlCreationDataByNSViewClass(platform::ui::View* view, SNSControlCreationData& record) override;
    OSStatus getControlCreationDataByNSTabViewClass(platform::ui::View* view, SNSControlCreationData& record) override;

    OSStatus initializeControls() override;
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override;
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    OSStatus updateWithPrinterStatusReply() override;
    // As high as the rows of the mode shown, so that the output size follows the mode's last row: the
    // purpose mode takes more room than the advanced one, whose colour rows go with a colour ink.
    platform::ui::Rect frame() const override;

    // The pane's panel object; none (status -108 inside) when it is not the large-format print-setting one.
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    // The panel object's printer-status model; none when the model supports no replies.
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const;
};
