// A popup whose items come from the paper-size menu class through the UI manager (menu kind 4), not from
// a setting's values: the nib's items are removed at creation. No pane names it; it stands ready.
#pragma once

#include <calderin/CDRXV2PopupButton.h>

class CDRXV2PaperSizePopupButton : public CDRXV2PopupButton {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updatePaperSizeMenu();
};
