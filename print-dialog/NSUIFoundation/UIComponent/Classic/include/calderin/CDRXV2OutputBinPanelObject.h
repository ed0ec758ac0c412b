// The output-bin pane. While shown it keeps the printed sheet's orientation ("OSOr") in step with the
// page format every 0.1 second; hiding the pane or closing the print window stops that (the base).
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2OutputBinPanelObject : public CDRXV2PDEPanelObject {
public:
    OSStatus onWillShow(SNSPDEPanelObjectWillShow* record) override;
    OSStatus updateOSControls() override { return updateSheetOrientationSetting(); }
    // Output bin, output method and stapling, those the driver lists, in that order; -50 and none when it
    // lists none. A line that cannot be made is left out.
    OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary) override;
};
