// The model's machine-data bundle.
#include <driver/filter/device/CMachineDataBundle.h>

#include <driver/filter/device/CPrinterInfoDictionary.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

// Opens the bundle at "<base path>/Machine/<bundle name>" and reads property lists from its
// resources as dictionaries. It must have succeeded before the readers are used, since they refuse
// an invalid bundle.
DriverStatus CMachineDataBundle::OnInitialize(const CCFString& basePath, const CCFString& bundleName)
{
    CCFString path;
    DriverStatus status = path.Create((basePath.GetUTF8() + "/Machine/" + bundleName.GetUTF8()).c_str());
    CCFURL url;
    if (status == kDriverNoErr)
        status = url.CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX);
    return status == kDriverNoErr ? Create(url) : status;
}

// Null arguments give kDriverMemFullErr; a missing bundle, folder or file gives kDriverParamErr.
// Errors from reading the property list itself are passed on unchanged.
DriverStatus CMachineDataBundle::GetDictionary(const char* fileName, CCFDictionary* dictionary) const
{
    if (!fileName || !dictionary)
        return kDriverMemFullErr;
    if (!IsValid())
        return kDriverParamErr;
    CCFURL resources;
    if (CopyResourcesDirectoryURL(&resources) != kDriverNoErr)
        return kDriverParamErr;
    CCFURL file;
    if (!UFileManager::IsExist(resources, fileName) || UFileManager::GetSubFile(resources, fileName, &file, 0) != kDriverNoErr)
        return kDriverParamErr;
    DriverStatus status = dictionary->CreatePropertyList(file, kPropertyListImmutable, nullptr, nullptr);
    // Another kind of property list is no dictionary to read keys from.
    if (status == kDriverNoErr && !UPlatformRef::ValueOf(dictionary->GetTypeRef()).isDictionary()) {
        // The dictionary is emptied again, so that after the error the caller does not hold an
        // object of the wrong kind.
        dictionary->Release();
        status = kDriverParamErr;
    }
    return status;
}

DriverStatus CMachineDataBundle::GetPrinterInfoDictionary(CPrinterInfoDictionary* info) const
{
    // A null info needs no check here, as GetDictionary refuses it.
    return GetDictionary("PrinterInfo.xml", info);
}
