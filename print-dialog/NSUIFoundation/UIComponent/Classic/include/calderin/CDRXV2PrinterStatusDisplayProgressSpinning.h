// The classic print-setting pane's progress indicator (pane ID 39): it spins, shown, while a printer
// status update runs, and is hidden otherwise or when the pane has no status replies.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2PrinterStatusDisplayProgressSpinning : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
};
