// How many copies the filter itself prints.
#include <driver/filter/pipeline/CPDFCopyMode.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

// Copy mode 3 gives one copy whatever CopyNumber holds; other modes pass CopyNumber on. If
// CopyMode cannot be read, count stays unwritten.
DriverStatus CPDFCopyMode::GetCopyCount(unsigned long* count) const
{
    long mode = 0;
    DriverStatus status = m_settings->GetSetting("CopyMode", &mode);
    if (status != kDriverNoErr)
        return status;
    if (mode == 3) {
        *count = 1;
        return kDriverNoErr;
    }
    return m_settings->GetSetting("CopyNumber", count);
}
