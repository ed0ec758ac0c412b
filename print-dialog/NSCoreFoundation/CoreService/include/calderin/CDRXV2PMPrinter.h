// The wrapper of the dialog's printer.
#pragma once

#include <calderin/CDRXV2SettingsHelper.h>

#include <string>

class CDRXV2PMPrinter : public CDRXV2SettingsHelper {
public:
    using CDRXV2SettingsHelper::CDRXV2SettingsHelper;
    // The print queue's name; -50 when the printer has none.
    OSStatus getPrinterID(std::string& out);
};
