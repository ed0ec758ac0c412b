// The writer of the job's CUPS options before printing.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

class CDRXV2CUPSOptionManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    OSStatus onWillPrint() { return record("CUPSOptionManager.onWillPrint"); }
    // After loading from and writing to the print session; no CUPS keys are kept yet.
    OSStatus onDidSyncDataFromPrintSession() { return kDRXNoErr; }
    OSStatus updateCUPSStandardKeys() { return kDRXNoErr; }
};
