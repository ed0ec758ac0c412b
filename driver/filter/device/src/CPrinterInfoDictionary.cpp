// The model's printer information.
#include <driver/filter/device/CPrinterInfoDictionary.h>

DriverStatus CPrinterInfoDictionary::GetAttributeValue(const char* group, const char* key, long* value) const
{
    if (!group || !key || !value)
        return kDriverMemFullErr;
    if (!IsValid())
        return kDriverParamErr;
    CCFDictionary groupDictionary;
    DriverStatus status = GetValue(group, &groupDictionary);
    std::int32_t number = 0;
    if (status == kDriverNoErr)
        status = groupDictionary.GetValue(key, &number);
    if (status == kDriverNoErr)
        *value = number;
    return status;
}

DriverStatus CPrinterInfoDictionary::GetBRSVersion(long* version) const
{
    return version ? GetAttributeValue("DriverInfo", "BRSVersion", version) : kDriverMemFullErr;
}

bool CPrinterInfoDictionary::IsSuportDeepSleepMode() const
{
    long option = 0;
    return GetAttributeValue("PrinterInfo", "HardwareOption", &option) == kDriverNoErr && (option & 0x10) != 0;
}
