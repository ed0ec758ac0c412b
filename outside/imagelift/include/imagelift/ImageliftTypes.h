/* The records and entry points of the photo-enhancement framework as the prefilter calls it: the
 * thirteen photo entry points and the six red-eye entry points, looked up by name in one framework file.
 * Shared by the prefilter's bindings and the stand-in. Laid out for 64-bit. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The printer record handed to PhotoCreateJob; the caller clears it first. */
typedef struct _PrtInfo2 {
    int32_t kind; /* 1 */
    int32_t mediaID;
    uint64_t reserved1;
    const char* resourcePath; /* UTF-8, or null */
    uint64_t reserved2;
} _PrtInfo2;

/* Names of the face-detection component and its folder, and the halftone gamma. */
typedef struct _GlintExtParam {
    const void* componentName; /* a platform string, or null */
    const void* componentFolder; /* a platform string */
    uint32_t gamma;
    int32_t reserved;
} _GlintExtParam;

/* The enhancement settings; the first word is the record's size. */
typedef struct _GlintInfo {
    int32_t size; /* 64 */
    int32_t frameworkWord; /* the framework's own */
    int32_t tone;
    int32_t filter;
    int32_t gain;
    int32_t camera;
    int32_t unused1;
    int32_t cleared[4];
    int32_t unused2;
    _GlintExtParam* extParam;
    uint64_t reserved;
} _GlintInfo;

/* One bitmap handed with its pixels: 8-bit RGB, rows of exactly width x 3 bytes. */
typedef struct _StrBitmapInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel; /* 24 */
    int32_t format;
    int32_t bytesPerRow;
    int32_t reserved[3];
} _StrBitmapInfo;

/* The photo parameter block of PhotoCreate when a group is not sampled as a whole. */
typedef struct SPhotoParameter {
    int32_t size; /* 64 */
    int32_t frameworkWord;
    int32_t minusOne[2];
    int32_t five;
    int32_t zero[6];
    int32_t unused;
    uint64_t reserved[2];
} SPhotoParameter;

enum {
    kImageliftFastMode = 0x10000, /* PhotoInit: success, enhance every piece in place */
    kImageliftSampleDone = 20 /* PhotoDoSamp: success */
};

typedef int32_t (*PhotoGetSupportInfoProc)(int32_t* format, int32_t* supportMask, int32_t* further, int32_t* enhanceOut,
    int32_t* stretchOut, void* unused, int32_t enhance, int32_t stretch, _GlintInfo* info);
typedef int32_t (*PhotoCreateJobProc)(int32_t enhance, int32_t stretch, _GlintInfo* info, _PrtInfo2* printer, void** job,
    void* unused);
typedef int32_t (*PhotoDestroyJobProc)(void* job);
typedef int32_t (*PhotoCreateProc)(void* job, SPhotoParameter* parameter, void** photo, void* binding);
typedef int32_t (*PhotoInitProc)(void* photo, int32_t stretch, _StrBitmapInfo* source, _StrBitmapInfo* destination,
    int32_t* fixedValue, int32_t supportMask, int32_t* marginLeft, int32_t* marginTop, int32_t* marginRight,
    int32_t* marginBottom, int32_t* further, uint32_t mode, int32_t zero);
typedef int32_t (*PhotoDoSampProc)(void* photo, int32_t x, int32_t y, _StrBitmapInfo* bitmap, uint8_t* pixels, int32_t last);
typedef int32_t (*PhotoGetSizeInfoProc)(void* photo, int32_t one, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
typedef int32_t (*PhotoSrcAddProc)(void* photo, int32_t x, int32_t y, _StrBitmapInfo* bitmap, uint8_t* pixels);
typedef int32_t (*PhotoDestGetProc)(void* photo, int32_t x, int32_t y, int32_t width, int32_t height,
    _StrBitmapInfo* bitmap, uint8_t* pixels, int32_t x2, int32_t y2);
typedef int32_t (*PhotoSrcReleaseProc)(void* photo, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
typedef int32_t (*PhotoDestroyProc)(void* photo);
typedef int32_t (*PhotoDoEnhanceProc)(void* photo, _StrBitmapInfo* source, uint8_t* sourcePixels,
    _StrBitmapInfo* destination, uint8_t* destinationPixels, void* binding);
typedef int32_t (*PhotoSetColorSpaceProc)(void* job, int32_t code);

typedef int32_t (*DRVRedEyeInitializeJobProc)(void* unused);
typedef int32_t (*DRVRedEyeTerminateJobProc)(void* unused);
typedef int32_t (*DRVRedEyeStartProc)(void** handle, unsigned long width, unsigned long height, int32_t eight, int32_t zero);
typedef int32_t (*DRVRedEyeEndProc)(void** handle);
typedef int32_t (*DRVRedEyeSetImageProc)(void* handle, unsigned long x, unsigned long y, unsigned long width,
    unsigned long height, unsigned long bytesPerRow, uint8_t* pixels);
typedef int32_t (*DRVRedEyeAutoRemoveProc)(void* handle);

#ifdef __cplusplus
}
static_assert(sizeof(_PrtInfo2) == 32 && offsetof(_PrtInfo2, resourcePath) == 16, "framework record layout");
static_assert(sizeof(_GlintExtParam) == 24 && offsetof(_GlintExtParam, gamma) == 16, "framework record layout");
static_assert(sizeof(_GlintInfo) == 64 && offsetof(_GlintInfo, cleared) == 28 && offsetof(_GlintInfo, extParam) == 48,
    "framework record layout");
static_assert(sizeof(_StrBitmapInfo) == 32, "framework record layout");
static_assert(sizeof(SPhotoParameter) == 64 && offsetof(SPhotoParameter, reserved) == 48, "framework record layout");
#endif
