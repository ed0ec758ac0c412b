// A sub-menu popup that opens a dialog modally: its subclasses call showModalDialog() when the item
// that opens the dialog is chosen.
#pragma once

#include <calderin/CDRXV2ModalDialogOpener.h>
#include <calderin/CDRXV2SubMenuPopupButton.h>

class CDRXV2DialogOpenPopupButton : public CDRXV2ModalDialogOpener<CDRXV2SubMenuPopupButton> { };
