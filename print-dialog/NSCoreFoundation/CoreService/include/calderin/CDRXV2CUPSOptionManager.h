// The writer of the job's CUPS options before printing.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

class CDRXV2CUPSOptionManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    OSStatus onWillPrint() { return record("CUPSOptionManager.onWillPrint"); }
};
