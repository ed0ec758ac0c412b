// The model's printer information ("PrinterInfo.xml"): numbers by group and key.
#pragma once

#include <driver/utility/CCFDictionary.h>

class CPrinterInfoDictionary : public CCFDictionary {
public:
    // -108 for a null argument, -50 without a dictionary; a missing group or key returns its status and
    // leaves the value unchanged.
    DriverStatus GetAttributeValue(const char* group, const char* key, long* value) const;
    // "BRSVersion" of "DriverInfo".
    DriverStatus GetBRSVersion(long* version) const;
    // Bit 0x10 of "HardwareOption" in "PrinterInfo"; false when either is missing.
    bool IsSuportDeepSleepMode() const;
};
