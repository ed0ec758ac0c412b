// Binding of the driver's outside libraries: by bundle identifier, else from their folder, with the code
// loaded.
#pragma once

#include <driver/utility/CCFBundle.h>
#include <driver/utility/DriverStatus.h>

#include <string>

class UBundleBinder {
public:
    // -50 when neither finds a bundle or its code cannot be loaded.
    static DriverStatus Bind(CCFBundle* bundle, const char* identifier, const std::string& folderPath);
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
