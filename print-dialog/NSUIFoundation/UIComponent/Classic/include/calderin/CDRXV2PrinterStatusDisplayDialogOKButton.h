// The printer-status display's OK button (dialog tag 3): hides the dialog and refreshes the pane. On
// systems older than 10.7 its click comes as the nib button's notification, which the wrapper observes
// from its creation on and no longer once it is gone; the button's action is then not set, so a click
// counts once.
#pragma once

#include <calderin/CDRXV2Button.h>

#include <platform/core/NotificationCenter.h>

class CDRXV2PrinterStatusDisplayDialogOKButton : public CDRXV2Button {
public:
    ~CDRXV2PrinterStatusDisplayDialogOKButton() override;

    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus updateControlData(SNSUpdateControlInfo&) override { return kDRXNoErr; }
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setupControlAction() override;
    OSStatus printerStatusDisplayOKButtonNotification();

private:
    platform::ObserverToken mObserverToken;
};
