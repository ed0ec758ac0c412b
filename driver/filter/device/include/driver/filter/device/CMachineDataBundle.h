// The model's machine-data bundle "<driver base>/Machine/<bundle name>" and the property lists of its
// Resources folder.
#pragma once

#include <driver/utility/CCFBundle.h>

class CCFDictionary;
class CCFString;
class CPrinterInfoDictionary;

class CMachineDataBundle : public CCFBundle {
public:
    // -50 when the folder is no bundle.
    DriverStatus OnInitialize(const CCFString& basePath, const CCFString& bundleName);
    // -50 when the bundle is not valid, has no Resources folder or no such file there.
    DriverStatus GetDictionary(const char* fileName, CCFDictionary* dictionary) const;
    // "PrinterInfo.xml".
    DriverStatus GetPrinterInfoDictionary(CPrinterInfoDictionary* info) const;
};
