// The classic print-setting pane's printer-status button (pane ID 38): a click starts a status update,
// and when the poll has ended the pane shows the printer's paper in a modeless dialog that floats above
// the print dialog. The dialog's window is made at the first show and kept; only the first show sets its
// size limits (width half to twice, height fixed by the alert rows) and centres it on the pane's window.
// Main thread only.
#pragma once

#include <calderin/CDRXV2DialogOpenButton.h>

class CDRXV2PrintSettingPanelObject;
class CDRXV2PrintSettingPDEViewController;

class CDRXV2PrinterStatusDisplayButton : public CDRXV2DialogOpenButton {
public:
    // Shown only while the pane object supports status replies; disabled while an update runs.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setButtonToolTip();
    // Without an update running: hides the dialog and starts one. Always refreshes the pane (reason 1).
    OSStatus onClicked(platform::ui::UIObject* sender) override;

    OSStatus showModelessDialog();
    OSStatus hideModelessDialog();
    // The base's content rectangle and titled style, resizable too.
    OSStatus prepareCreateWindow() override;
    OSStatus createModelessDialogWindow();
    OSStatus willShowModelessDialog();

    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;
    CDRXV2PrintSettingPDEViewController* getPrintSettingPDEViewController() const;
    bool isFirstDisplay() const { return mIsFirstDisplay; }

private:
    bool mIsFirstDisplay = true;
};
