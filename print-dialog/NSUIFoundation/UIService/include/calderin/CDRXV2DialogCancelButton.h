// The cancel button of a modal dialog: closes it like the close button, then writes back the settings
// the dialog found when it opened.
#pragma once

#include <calderin/CDRXV2DialogCloseButton.h>

class CDRXV2DialogCancelButton : public CDRXV2DialogCloseButton {
public:
    // The run ends in every case; -50 when the settings could not be restored (the dialog is then not
    // marked cancelled) or a float window did not close.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};
