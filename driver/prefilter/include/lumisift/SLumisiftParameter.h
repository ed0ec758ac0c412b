/* The parameter block with which a caller opens a prefilter handle, and the four entry points of the
 * prefilter library; shared by the library and its callers. Caller and library must be built for the same
 * word size. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SLumisiftParameter {
    uint32_t argumentCount;
    char** argumentVector;
    char** environmentVector;
    unsigned long pdfLength;
    const void* pdfBytes; /* null: the library reads the job's PDF itself (stream mode) */
    const void* printSetting; /* a platform dictionary, or null: the settings come from the convert manager */
    const void* cupsOption;
} SLumisiftParameter;

typedef int32_t (*LumisiftInitializeProc)(const SLumisiftParameter* parameter, void** handle);
typedef int32_t (*LumisiftConvertProc)(void* handle);
typedef int32_t (*LumisiftGetPDFDataProc)(void* handle, const void** data);
typedef int32_t (*LumisiftTerminateProc)(void* handle);

#ifdef __cplusplus
}
static_assert(sizeof(void*) != 8
        || (sizeof(SLumisiftParameter) == 56 && offsetof(SLumisiftParameter, argumentVector) == 8
            && offsetof(SLumisiftParameter, pdfLength) == 24 && offsetof(SLumisiftParameter, pdfBytes) == 32
            && offsetof(SLumisiftParameter, printSetting) == 40 && offsetof(SLumisiftParameter, cupsOption) == 48),
    "the block's layout is shared with the library's callers");
#endif
