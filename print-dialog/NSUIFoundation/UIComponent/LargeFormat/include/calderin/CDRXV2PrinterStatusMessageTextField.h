// The one-line message beside the status button: the completion text after a status reply, else nothing.
#pragma once

#include <calderin/CDRXV2TextField.h>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PDEViewController;

class CDRXV2PrinterStatusMessageTextField : public CDRXV2TextField {
public:
    // Hidden and empty while status replies are not offered.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Empty while an update runs, for a printer that cannot be reached, and when the text is missing.
    std::string getPrinterStatusMessageString() const;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PDEViewController* getLFPV2PrintSettingPDEViewController() const;
};
