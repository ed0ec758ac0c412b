// The model's machine-data bundle and its printer-information dictionary.
#include <driver/filter/pipeline/CMachineDataBundle.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

// Opens the bundle named bundleName in the Machine folder under the base path, and answers
// questions from its PrinterInfo.xml. GetGroupNumber is the common path: it loads the property
// list, takes one group dictionary from it and reads one number there. Nothing is cached, so each
// question reads the file again, and the bundle must have been opened first.
DriverStatus CMachineDataBundle::OnInitialize(const CCFString& basePath, const CCFString& bundleName)
{
    CCFString path;
    DriverStatus status = path.Create((basePath.GetUTF8() + "/Machine/" + bundleName.GetUTF8()).c_str());
    CCFURL url;
    if (status == kDriverNoErr)
        status = url.CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX);
    return status == kDriverNoErr ? Create(url) : status;
}

DriverStatus CMachineDataBundle::GetPrinterInfo(CCFDictionary* info) const
{
    CCFURL resources;
    DriverStatus status = CopyResourcesDirectoryURL(&resources);
    CCFString path;
    if (status == kDriverNoErr)
        status = resources.CopyFileSystemPath(&path, 1, kPathStylePOSIX);
    CCFString file;
    if (status == kDriverNoErr)
        status = file.Create((path.GetUTF8() + "/PrinterInfo.xml").c_str());
    if (status == kDriverNoErr)
        status = info->CreatePropertyList(file, kPropertyListImmutable, nullptr, nullptr);
    // A property list may have another root, such as an array. It is released here so that a
    // failed call leaves the caller no object of the wrong type.
    if (status == kDriverNoErr && !UPlatformRef::ValueOf(info->GetTypeRef()).isDictionary()) {
        info->Release();
        status = kDriverParamErr;
    }
    return status;
}

DriverStatus CMachineDataBundle::GetGroupNumber(const char* group, const char* key, long* value) const
{
    CCFDictionary info;
    DriverStatus status = GetPrinterInfo(&info);
    if (status != kDriverNoErr)
        return status;
    CCFDictionary groupDictionary;
    status = info.GetValue(group, &groupDictionary);
    std::int32_t number = 0;
    if (status == kDriverNoErr)
        status = groupDictionary.GetValue(key, &number);
    // The caller's value is written only on success; its earlier content survives a missing group
    // or key.
    if (status == kDriverNoErr)
        *value = number;
    return status;
}

DriverStatus CMachineDataBundle::GetBRSVersion(long* version) const
{
    return GetGroupNumber("DriverInfo", "BRSVersion", version);
}

bool CMachineDataBundle::IsSupportDeepSleep() const
{
    long option = 0;
    // Only the bit 0x10 counts: 0x30 gives true, 0x0F false. An unreadable option also means
    // false.
    return GetGroupNumber("PrinterInfo", "HardwareOption", &option) == kDriverNoErr && (option & 0x10) != 0;
}
