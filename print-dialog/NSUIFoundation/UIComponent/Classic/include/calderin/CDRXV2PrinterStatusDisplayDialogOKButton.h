// The printer-status display's OK button (dialog tag 3): hides the dialog and refreshes the pane.
#pragma once

#include <calderin/CDRXV2Button.h>

class CDRXV2PrinterStatusDisplayDialogOKButton : public CDRXV2Button {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus updateControlData(SNSUpdateControlInfo&) override { return kDRXNoErr; }
};
