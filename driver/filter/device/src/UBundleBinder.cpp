// Binding of the driver's outside libraries.
#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CDataManager.h>
#include <driver/utility/CPPDAttribute.h>

DriverStatus UBundleBinder::Bind(CCFBundle* bundle, const char* identifier, const std::string& folderPath)
{
    // A bundle of that identifier found first that will not load (one outside the driver's folders, such
    // as a build tree's copy) does not hide the one in the driver's own folder.
    if (bundle->CreateByID(identifier) == kDriverNoErr && (bundle->IsLoaded() || bundle->Load() == kDriverNoErr))
        return kDriverNoErr;
    CCFString path;
    CCFURL url;
    DriverStatus status = path.Create(folderPath.c_str());
    if (status == kDriverNoErr)
        status = url.CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX);
    if (status == kDriverNoErr)
        status = bundle->Create(url);
    if (status != kDriverNoErr)
        return status;
    return bundle->IsLoaded() || bundle->Load() == kDriverNoErr ? kDriverNoErr : kDriverParamErr;
}

DriverStatus UBundleBinder::ReadPPDAttribute(const CDataManager& data, const char* keyword, CCFString* value)
{
    CPPDAttribute attribute;
    if (!data.GetPPDFile().FindAttribute(keyword, nullptr, &attribute))
        return kDriverParamErr;
    return attribute.GetValue(value);
}
