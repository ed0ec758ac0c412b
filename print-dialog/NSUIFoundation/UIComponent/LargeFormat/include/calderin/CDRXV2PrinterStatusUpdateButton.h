// The large-format print-setting pane's status button: starts a printer-status update, or stops the one
// that runs, and opens the printer-status alert dialog the pane hands it when a reply warns. The dialog
// can be widened to twice and narrowed to half its first width, never made higher or lower by hand.
#pragma once

#include <calderin/CDRXV2DialogOpenButton.h>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PDEViewController;

class CDRXV2PrinterStatusUpdateButton : public CDRXV2DialogOpenButton {
public:
    CDRXV2PrinterStatusUpdateButton() { initializeClass_CDRXPrinterStatusUpdateButton(); }

    // Shown while status replies are offered, enabled while the printer talks back, titled for the state.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // A missing title leaves the title as it was.
    OSStatus setButtonTitle();
    // Stops a running update (reason 3) or starts one (reason 0), refreshes the pane and leaves the
    // reason at 0; the dialog is not opened by a click.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus prepareCreateWindow() override;
    OSStatus willShowModalDialog() override;
    // Sets up the dialog's alert rows and then opens it; a failed setup is answered without opening.
    OSStatus showModalDialog() override;

    bool isFirstDisplay() const { return mIsFirstDisplay; }
    // None (-108 inside) when the pane is not the large-format print-setting pane.
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PDEViewController* getLFPV2PrintSettingPDEViewController() const;

private:
    void initializeClass_CDRXPrinterStatusUpdateButton() { mIsFirstDisplay = true; }

    bool mIsFirstDisplay = true;
};
