// Binding of the prefilter library.
#include <driver/filter/pipeline/CLumisiftFramework.h>

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>

// Binding takes two stages: UBundleBinder finds the bundle by its identifier or in the Libraries
// folder under NVIJDriverBasePath, then its four functions are looked up by name. The wrappers at
// the end forward to the stored pointers, so OnInitialize has to succeed before they can reach the
// library. The library's handle only passes through to the caller; nothing here stores it or
// terminates it.
DriverStatus CLumisiftFramework::OnInitialize(CPTEDataManager* dataManager)
{
    m_dataManager = dataManager;
    CCFURL url;
    CCFString path;
    DriverStatus status = GetPath(&url);
    if (status == kDriverNoErr)
        status = url.CopyFileSystemPath(&path, 0, kPathStylePOSIX);
    // Without a fallback folder the identifier alone may still find the library.
    status = UBundleBinder::Bind(this, kBundleIdentifier, status == kDriverNoErr ? path.GetUTF8() : std::string());
    if (status != kDriverNoErr)
        return status;
    void* functions[4] = {};
    const char* names[4] = {"Lumisift_Initialize", "Lumisift_Convert", "Lumisift_GetPDFData", "Lumisift_Terminate"};
    // A pointer is stored only after all four names have resolved: if the third is missing, the
    // method returns -50 and the two already found are not assigned either.
    for (int i = 0; i < 4; ++i) {
        if (GetFunction(names[i], &functions[i]) != kDriverNoErr || !functions[i])
            return kDriverParamErr;
    }
    m_initialize = reinterpret_cast<LumisiftInitializeProc>(functions[0]);
    m_convert = reinterpret_cast<LumisiftConvertProc>(functions[1]);
    m_getPDFData = reinterpret_cast<LumisiftGetPDFDataProc>(functions[2]);
    m_terminate = reinterpret_cast<LumisiftTerminateProc>(functions[3]);
    return kDriverNoErr;
}

DriverStatus CLumisiftFramework::GetPath(CCFURL* url) const
{
    CCFString base;
    // A failure here is not fatal to OnInitialize, which then binds by the identifier alone.
    DriverStatus status = m_dataManager->GetPrintSettings()->GetSetting("NVIJDriverBasePath", &base);
    if (status != kDriverNoErr)
        return status;
    CCFString path;
    status = path.Create((base.GetUTF8() + "/" + "Libraries" + "/" + "Lumisift.framework").c_str());
    return status == kDriverNoErr ? url->CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX) : status;
}

DriverStatus CLumisiftFramework::Lumisift_Initialize(const SLumisiftParameter* parameter, void** handle) const
{
    // While the function is unbound, this and the three wrappers below answer kDriverMemFullErr;
    // otherwise the library's own status comes back unchanged.
    return m_initialize ? m_initialize(parameter, handle) : kDriverMemFullErr;
}

DriverStatus CLumisiftFramework::Lumisift_Convert(void* handle) const
{
    return m_convert ? m_convert(handle) : kDriverMemFullErr;
}

DriverStatus CLumisiftFramework::Lumisift_GetPDFData(void* handle, const void** data) const
{
    return m_getPDFData ? m_getPDFData(handle, data) : kDriverMemFullErr;
}

DriverStatus CLumisiftFramework::Lumisift_Terminate(void* handle) const
{
    return m_terminate ? m_terminate(handle) : kDriverMemFullErr;
}
