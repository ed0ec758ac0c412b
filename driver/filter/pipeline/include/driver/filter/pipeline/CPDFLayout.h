// The job's orientation as the page geometry reads it.
#pragma once

#include <driver/utility/DriverStatus.h>

class CPTEPrintSettings;

class CPDFLayout {
public:
    enum : long { kPortrait = 3, kLandscape = 4, kLandscape180 = 5, kPortrait180 = 6 };
    virtual ~CPDFLayout() = default;
    DriverStatus OnInitialize(CPTEPrintSettings* settings)
    {
        m_settings = settings;
        return kDriverNoErr;
    }
    // From "Landscape" and "Rotate180", both required; -50 without writing the output otherwise.
    DriverStatus GetOrientation(long* orientation) const;

private:
    CPTEPrintSettings* m_settings = nullptr;
};
