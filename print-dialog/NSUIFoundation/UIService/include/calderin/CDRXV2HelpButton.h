// The help button of a pane: opens the help at the pane's anchor. Dialog help buttons override the
// click to open the help of their dialog type.
#pragma once

#include <calderin/CDRXV2Button.h>

#include <cstdint>

class CDRXV2HelpButton : public CDRXV2Button {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;

protected:
    // The help of a dialog of that type, at its anchor.
    OSStatus showHelpOfDialog(std::uint32_t dialogType);
};
