// The four exported functions of the prefilter library.
#include "interface/CNVPDFtoPDF.h"

#include <lumisift/SLumisiftParameter.h>

#include <new>

// Puts a C interface around one converter object, passed to the caller as an opaque handle.
// Lumisift_Initialize creates it, Lumisift_Convert and Lumisift_GetPDFData work on it, and
// Lumisift_Terminate destroys it. A null handle is answered with -108.
#define LUMISIFT_EXPORT extern "C" __attribute__((visibility("default")))

LUMISIFT_EXPORT int32_t Lumisift_Initialize(const SLumisiftParameter* parameter, void** handle)
{
    if (!handle)
        return -108;
    auto* converter = new (std::nothrow) CNVPDFtoPDF;
    if (!converter)
        return -108;
    // A null parameter block still yields a handle, but one without a job, which only
    // Lumisift_Terminate accepts.
    if (parameter) {
        DriverStatus status = converter->OnInitialize(parameter->argumentCount, parameter->argumentVector,
            parameter->environmentVector, parameter->cupsOption, parameter->printSetting, parameter->pdfLength,
            static_cast<const unsigned char*>(parameter->pdfBytes));
        if (status != kDriverNoErr) {
            // On failure the converter is destroyed here and *handle is not written, so the caller
            // has nothing to terminate.
            delete converter;
            return status;
        }
    }
    *handle = converter;
    return 0;
}

LUMISIFT_EXPORT int32_t Lumisift_Convert(void* handle)
{
    auto* converter = static_cast<CNVPDFtoPDF*>(handle);
    // A handle opened without a parameter block has no job to convert.
    if (!converter || !converter->GetDataManager())
        return -108;
    return converter->PrintOut();
}

LUMISIFT_EXPORT int32_t Lumisift_GetPDFData(void* handle, const void** data)
{
    auto* converter = static_cast<CNVPDFtoPDF*>(handle);
    if (!converter || !converter->GetDataManager())
        return -108;
    return converter->GetPDFData(data);
}

LUMISIFT_EXPORT int32_t Lumisift_Terminate(void* handle)
{
    if (!handle)
        return -108;
    // The handle is dead after this and must not be passed to any of these functions again.
    delete static_cast<CNVPDFtoPDF*>(handle);
    return 0;
}
