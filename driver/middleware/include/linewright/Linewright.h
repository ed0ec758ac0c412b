// The printing middleware's C interface: the records a host hands in and gets back, and the
// eight exported entry points. Every record is laid out for 64-bit hosts and its size is fixed.
#ifndef LINEWRIGHT_LINEWRIGHT_H
#define LINEWRIGHT_LINEWRIGHT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define LINEWRIGHT_EXPORT __attribute__((visibility("default")))
#else
#define LINEWRIGHT_EXPORT
#endif

/* One command on its way to the printer; the bytes stay valid only during the call. */
typedef struct FB_OUTPUT_REC {
    uint32_t code;         /* TAG_ECL_COMMAND, 0 to 24 */
    uint32_t reserved;
    const uint8_t* bytes;
    uint32_t count;
    uint32_t reserved2;
} FB_OUTPUT_REC;

/* Returns 0 when the command was taken; any other value refuses it. */
typedef int32_t (*FB_OUTPUT_PROC)(void* hostContext, const FB_OUTPUT_REC* record);

/* Host flags. */
enum {
    FB_HOST_SUPPRESS_DOT_SIZE = 1u << 0,   /* command 15 counts as sent without output */
    FB_HOST_SUPPRESS_MODE_DATA = 1u << 1   /* command 24 likewise */
};

/* What the host supplies at initialisation. The resource dictionary maps decimal resource
   numbers ("1010") to data blocks of signed 16-bit big-endian values. */
typedef struct FB_HOST_REC {
    void* hostContext;
    const void* resources;
    FB_OUTPUT_PROC output;
    uint32_t hostFlags;
    uint32_t reserved;
} FB_HOST_REC;

/* Page bottom and quality; kind 1 adds the per-plane horizontal shift text. */
typedef struct FB_INIT_DETAIL {
    int32_t pageBottom;
    int16_t qualityIndex;  /* -1 = none */
    uint16_t unused;
    const char* shiftText;
} FB_INIT_DETAIL;

typedef struct FB_INIT_REC {
    uint32_t kind;         /* 0 or 1 */
    uint32_t reserved;
    const FB_INIT_DETAIL* detail;
} FB_INIT_REC;

enum { FB_MAX_PLANES = 128 };

typedef struct INPUT_RASTER_2 {
    uint32_t leftBlankBytes;
    uint32_t dataBytes;
    uint32_t firstRaster;
    uint32_t rasterCount;
    const uint8_t* planes[FB_MAX_PLANES];
} INPUT_RASTER_2;

typedef struct INPUT_RASTER {
    const uint8_t* planes[6];
    uint32_t leftBlankBytes;
    uint32_t dataBytes;
    uint32_t firstRaster;
    uint32_t rasterCount;
} INPUT_RASTER;

typedef struct FB_WRITE_REC {
    uint32_t kind;         /* 0 = INPUT_RASTER, 1 = INPUT_RASTER_2 */
    uint32_t reserved;
    const void* block;
} FB_WRITE_REC;

typedef struct UNI_FB_GLOBAL* FB_HANDLE;

LINEWRIGHT_EXPORT int32_t FbInit2(FB_HANDLE* handle, uint32_t colorDef, uint16_t hResolution,
    uint16_t vResolution, uint32_t paperType, uint32_t initFlags, uint32_t leftOffset,
    uint32_t bytesPerRaster, int32_t pageLength, const FB_HOST_REC* host, const FB_INIT_REC* initRec);
LINEWRIGHT_EXPORT int32_t FbInit(FB_HANDLE* handle, uint32_t colorDef, uint16_t hResolution,
    uint16_t vResolution, uint32_t paperType, uint32_t initFlags, uint32_t leftOffset,
    uint32_t bytesPerRaster, int32_t pageLength, const FB_HOST_REC* host);
LINEWRIGHT_EXPORT int32_t FbWrite2(FB_HANDLE handle, const FB_WRITE_REC* record, int32_t flush,
    int32_t wait, int32_t blank);
LINEWRIGHT_EXPORT int32_t FbWrite(FB_HANDLE handle, const INPUT_RASTER* block, int32_t flush,
    int32_t wait, int32_t blank);
LINEWRIGHT_EXPORT int32_t FbEnd(FB_HANDLE handle);
LINEWRIGHT_EXPORT int32_t FB_SetOption(FB_HANDLE handle, int32_t option, uint32_t value);
LINEWRIGHT_EXPORT int32_t FB_GetValue(FB_HANDLE handle, uint32_t selector, void* out, int32_t size);
/* Sizes the host may reserve for an instance of this configuration: four figures in out. */
LINEWRIGHT_EXPORT int32_t FB_MemSize(uint32_t colorDef, uint16_t hResolution, uint16_t vResolution,
    uint32_t paperType, uint32_t initFlags, uint32_t bytesPerRaster, const FB_HOST_REC* host,
    const FB_INIT_REC* initRec, uint32_t out[4]);

#ifdef __cplusplus
}

static_assert(sizeof(FB_OUTPUT_REC) == 24, "FB_OUTPUT_REC layout");
static_assert(sizeof(FB_HOST_REC) == 32, "FB_HOST_REC layout");
static_assert(sizeof(FB_INIT_DETAIL) == 16, "FB_INIT_DETAIL layout");
static_assert(sizeof(FB_INIT_REC) == 16, "FB_INIT_REC layout");
static_assert(sizeof(INPUT_RASTER_2) == 16 + 8 * FB_MAX_PLANES, "INPUT_RASTER_2 layout");
static_assert(sizeof(INPUT_RASTER) == 64, "INPUT_RASTER layout");
static_assert(sizeof(FB_WRITE_REC) == 16, "FB_WRITE_REC layout");
#else
_Static_assert(sizeof(FB_HOST_REC) == 32, "FB_HOST_REC layout");
#endif

#endif
