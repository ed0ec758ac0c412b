// How many copies the filter itself prints.
#pragma once

#include <driver/utility/DriverStatus.h>

class CPTEPrintSettings;

class CPDFCopyMode {
public:
    virtual ~CPDFCopyMode() = default;
    DriverStatus OnInitialize(CPTEPrintSettings* settings)
    {
        m_settings = settings;
        return kDriverNoErr;
    }
    // Copy mode 3 leaves the copies to the printer: 1. Otherwise "CopyNumber". -50 for a missing value.
    DriverStatus GetCopyCount(unsigned long* count) const;

private:
    CPTEPrintSettings* m_settings = nullptr;
};
