// A button that opens a dialog modally.
#pragma once

#include <calderin/CDRXV2Button.h>
#include <calderin/CDRXV2ModalDialogOpener.h>

class CDRXV2DialogOpenButton : public CDRXV2ModalDialogOpener<CDRXV2Button> {
public:
    OSStatus onClicked(platform::ui::UIObject*) override { return showModalDialog(); }
};
