// Binding of the driver's outside libraries: by bundle identifier, else from their folder, with the code
// loaded.
#pragma once

#include <driver/utility/CCFBundle.h>
#include <driver/utility/DriverStatus.h>

#include <string>

class CCFString;
class CDataManager;

class UBundleBinder {
public:
    // -50 when neither finds a bundle or its code cannot be loaded.
    static DriverStatus Bind(CCFBundle* bundle, const char* identifier, const std::string& folderPath);
    // The value of a PPD attribute of the job's queue (such as the driver's folder "NVIJDriverBasePath");
    // -50 when the PPD has none.
    static DriverStatus ReadPPDAttribute(const CDataManager& data, const char* keyword, CCFString* value);
    // The named entry point as a function pointer; the bundle's status when it has none.
    template <class Proc>
    static DriverStatus LookUp(CCFBundle* bundle, const char* name, Proc* proc)
    {
        void* function = nullptr;
        DriverStatus status = bundle->GetFunction(name, &function);
        if (status == kDriverNoErr)
            *proc = reinterpret_cast<Proc>(function);
        return status;
    }
};
