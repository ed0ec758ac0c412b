// Input and base resolutions of the job.
#pragma once

#include <driver/utility/DriverStatus.h>

class CPTEPrintSettings;

class CPDFResolution {
public:
    static constexpr unsigned long kDefaultBaseResolution = 360;
    virtual ~CPDFResolution() = default;
    DriverStatus OnInitialize(CPTEPrintSettings* settings)
    {
        m_settings = settings;
        return kDriverNoErr;
    }
    // "InputResolutionV" / 72: PDF points to input pixels. -50 when the setting is missing.
    DriverStatus GetPDFToRasterEnlarge(double* enlarge) const;
    // "BaseResolution", 360 when missing; never fails.
    DriverStatus GetDriverBaseResolution(unsigned long* resolution) const;

private:
    CPTEPrintSettings* m_settings = nullptr;
};
