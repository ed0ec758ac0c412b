/* The parameter block with which the filter opens a prefilter handle; shared by caller and library. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SLumisiftParameter {
    uint32_t argumentCount;
    char** argumentVector;
    char** environmentVector;
    unsigned long pdfLength;
    const void* pdfBytes; /* null: the library reads the job's PDF itself */
    const void* printSetting;
    const void* cupsOption;
} SLumisiftParameter;

typedef int32_t (*LumisiftInitializeProc)(const SLumisiftParameter* parameter, void** handle);
typedef int32_t (*LumisiftConvertProc)(void* handle);
typedef int32_t (*LumisiftGetPDFDataProc)(void* handle, const void** data);
typedef int32_t (*LumisiftTerminateProc)(void* handle);

#ifdef __cplusplus
}
static_assert(sizeof(void*) != 8 || sizeof(SLumisiftParameter) == 56, "the block's layout is shared with the library");
#endif
