// Input and base resolutions of the job.
#include <driver/filter/pipeline/CPDFResolution.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

DriverStatus CPDFResolution::GetPDFToRasterEnlarge(double* enlarge) const
{
    // PDF space has 72 units to the inch, so 600 dpi gives 600 / 72 = 8.33 pixels per unit. On
    // failure enlarge stays unwritten.
    double resolution = 0;
    DriverStatus status = m_settings->GetSetting("InputResolutionV", &resolution);
    if (status == kDriverNoErr)
        *enlarge = resolution / 72.0;
    return status;
}

DriverStatus CPDFResolution::GetDriverBaseResolution(unsigned long* resolution) const
{
    *resolution = kDefaultBaseResolution;
    // The status is dropped, so callers get kDriverNoErr even without this setting.
    m_settings->GetSetting("BaseResolution", resolution);
    return kDriverNoErr;
}
