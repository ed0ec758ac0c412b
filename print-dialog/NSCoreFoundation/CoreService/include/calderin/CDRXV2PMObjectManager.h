// The writer of the plug-in's own print-settings keys ("NORVO.PrintModule.Setting." ...): host kind,
// computer name, text encoding, the printer model the settings were made for, the application's and the
// page layout's rectangles and the paper name; it also sets the system's duplex mode from the driver's
// double-sided setting and removes the keys the running application must not see. Every event answers
// 0 or -50, and its first failing step ends it (keys written before stay written). Main thread only.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>
#include <calderin/PMRect.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <string>
#include <string_view>

class CDRXV2PMPrintSettings;

class CDRXV2PMObjectManager : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;

    // Events
    OSStatus onWillSyncDataFromPrintSession();
    OSStatus onDidSyncDataFromPrintSession();
    OSStatus onWillPrint();

    // "NORVO.PrintModule.Setting." and the code's text; -50 for a code without text.
    static OSStatus createKey(DataID dataID, std::string& outKey);
    // The model name followed by the PSrc and ISNm choices: "C208(1,0)".
    OSStatus createPrinterName(std::string& outName);

    OSStatus updateSystemType();
    OSStatus updateHostName();
    OSStatus updateAppTextEncoding();
    OSStatus updatePrinterName();
    OSStatus updateOSDuplexKey();
    OSStatus updateApplicationPaperAndPageRect();
    OSStatus updateExpandPaperAndPageRect();
    OSStatus updatePaperName();
    // Sends a printer job to the maker's preview workflow (PPrv on) or, for a booklet, to the model's PDF
    // workflow under "/Library/PDF Services"; a workflow name that is no plain file name fails.
    OSStatus updateDestination();
    OSStatus removePMObjects();

private:
    CDRXV2PMPrintSettings& printSettings() const;
    OSStatus writeRect(std::string_view key, const PMRect& rect);
};
