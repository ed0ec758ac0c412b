// The model's machine-data bundle: "<driver base>/Machine/<bundle name>", and its printer-information
// dictionary "PrinterInfo.xml" in the bundle's Resources folder.
//
// Only what the job data reads: the capability table's source, the BRS version and the deep-sleep bit.
#pragma once

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFDictionary.h>

class CCFString;

class CMachineDataBundle : public CCFBundle {
public:
    // -50 when the folder is no bundle.
    DriverStatus OnInitialize(const CCFString& basePath, const CCFString& bundleName);
    // -50 when the bundle has no readable "PrinterInfo.xml".
    DriverStatus GetPrinterInfo(CCFDictionary* info) const;
    // "BRSVersion" of the group "DriverInfo"; -50 when missing.
    DriverStatus GetBRSVersion(long* version) const;
    // Bit 0x10 of "HardwareOption" in the group "PrinterInfo".
    bool IsSupportDeepSleep() const;

private:
    DriverStatus GetGroupNumber(const char* group, const char* key, long* value) const;
};
