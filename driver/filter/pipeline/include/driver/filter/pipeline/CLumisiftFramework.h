// Binding of the prefilter library: by bundle identifier, else from the driver base folder of the print
// settings, and its four entry points by name.
#pragma once

#include <driver/filter/pipeline/SLumisiftParameter.h>

#include <driver/utility/CCFBundle.h>

class CCFURL;
class CPTEDataManager;

class CLumisiftFramework : public CCFBundle {
public:
    static constexpr const char* kBundleIdentifier = "com.norvo.print.framework.Lumisift";

    // -50 when the library cannot be found, loaded or lacks an entry point.
    DriverStatus OnInitialize(CPTEDataManager* dataManager);
    // "NVIJDriverBasePath" + "/Libraries/Lumisift.framework"; -50 without the setting.
    DriverStatus GetPath(CCFURL* url) const;

    // Each -108 while its entry point is not bound.
    DriverStatus Lumisift_Initialize(const SLumisiftParameter* parameter, void** handle) const;
    DriverStatus Lumisift_Convert(void* handle) const;
    DriverStatus Lumisift_GetPDFData(void* handle, const void** data) const;
    DriverStatus Lumisift_Terminate(void* handle) const;

private:
    CPTEDataManager* m_dataManager = nullptr;
    LumisiftInitializeProc m_initialize = nullptr;
    LumisiftConvertProc m_convert = nullptr;
    LumisiftGetPDFDataProc m_getPDFData = nullptr;
    LumisiftTerminateProc m_terminate = nullptr;
};
