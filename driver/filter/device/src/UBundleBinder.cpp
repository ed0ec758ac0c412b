// Binding of the driver's outside libraries.
#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>

DriverStatus UBundleBinder::Bind(CCFBundle* bundle, const char* identifier, const std::string& folderPath)
{
    if (bundle->CreateByID(identifier) != kDriverNoErr) {
        CCFString path;
        CCFURL url;
        DriverStatus status = path.Create(folderPath.c_str());
        if (status == kDriverNoErr)
            status = url.CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX);
        if (status == kDriverNoErr)
            status = bundle->Create(url);
        if (status != kDriverNoErr)
            return status;
    }
    return bundle->IsLoaded() || bundle->Load() == kDriverNoErr ? kDriverNoErr : kDriverParamErr;
}
