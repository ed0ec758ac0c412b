// The writer of the plug-in's print-settings keys before printing.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

class CDRXV2PMObjectManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    OSStatus onWillPrint() { return record("PMObjectManager.onWillPrint"); }
    // Around loading from the print session; nothing to prepare yet.
    OSStatus onWillSyncDataFromPrintSession() { return kDRXNoErr; }
    OSStatus onDidSyncDataFromPrintSession() { return kDRXNoErr; }
};
