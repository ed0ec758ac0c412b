// The spinner of a large-format pane: turns and shows while a printer-status update runs.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2LFPV2_PDEPanelObject;

class CDRXV2PrinterStatusUpdateProgressSpinning : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Any large-format pane object; none (-108 inside) otherwise.
    CDRXV2LFPV2_PDEPanelObject* getLFPV2PDEPanelObject() const;
};
