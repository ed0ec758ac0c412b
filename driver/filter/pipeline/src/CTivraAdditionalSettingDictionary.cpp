// The convert request's extra dictionary.
#include <driver/filter/pipeline/CTivraAdditionalSettingDictionary.h>

#include <driver/utility/CCFData.h>

// Copies kPrinterStatusSize bytes from status into a data value under PrinterStatus; a null status
// succeeds and leaves an earlier entry as it was.
DriverStatus CTivraAdditionalSettingDictionary::SetPrinterStatus(const unsigned char* status)
{
    if (!status)
        return kDriverNoErr;
    CCFData data;
    DriverStatus result = data.CreateData(status, kPrinterStatusSize);
    return result == kDriverNoErr ? SetValue("PrinterStatus", data) : result;
}
