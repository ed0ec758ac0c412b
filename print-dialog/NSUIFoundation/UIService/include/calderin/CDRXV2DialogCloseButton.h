// The close button of a modal dialog: closes the dialog's float windows and ends the modal run, which
// keeps every change made in the dialog.
#pragma once

#include <calderin/CDRXV2Button.h>

class CDRXV2PDEDialogViewController;

class CDRXV2DialogCloseButton : public CDRXV2Button {
public:
    // The modal run ends even when a float window would not close; the answer is then -50.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    // The view controller of the button's container: the dialog's.
    CDRXV2PDEDialogViewController* getPDEDialogViewController() const;

protected:
    // A close refused for a value beyond its limits: the dialog's controls show the values in effect again
    // (reason 1) and an alert titled by the localized keys says why; the dialog stays open.
    OSStatus refuseCloseOverLimit(const char* titleKey, const char* messageKey);
};
