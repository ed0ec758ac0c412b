// The print-setting pane's button that opens the maker's printer utility for the printer in use. It hides
// itself for a shared printer and when the model names no utility, or one that is missing or not the
// system's own.
#pragma once

#include <calderin/CDRXV2BevelButton.h>

class CDRXV2SystemPath;

class CDRXV2PrinterUtilityBevelButton : public CDRXV2BevelButton {
public:
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    CDRXV2SystemPath* getSystemPath() const;
};
