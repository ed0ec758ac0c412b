// The halftoning library's host interface: the init record, its colour-management and halftone
// records, and the ten exported entry points. Everything here is read by the host that loads the
// library, so the records keep a fixed 64-bit layout, checked below.
#ifndef HALFTONE_STIPPLEX_H
#define HALFTONE_STIPPLEX_H

#include <stddef.h>
#include <stdint.h>

// The library is built with hidden symbols; only these entry points are exported.
#if defined(__GNUC__)
#define STIPPLEX_EXPORT __attribute__((visibility("default")))
#else
#define STIPPLEX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// One colour-management record of the host.
typedef struct CMM_INFO {
    uint32_t cmmKind;        // must be 0
    int32_t brightness;      // -50..50
    int32_t contrast;
    int32_t saturation;
    int32_t red;
    int32_t green;
    int32_t blue;
    uint32_t searchA;        // first value of the print-mode search key
    int32_t searchB;         // second value; never negative
    uint32_t adjustSwitch;   // 4: colour mode ignored; 1: search as colour mode 4
    uint32_t colorMode;      // 7: monochrome-photo path
    uint32_t reservedKind;   // must be 0
    uint8_t unused[16];
    const void* optionList;  // may be null
    const void* monoAdjust;  // monochrome-photo tone settings
} CMM_INFO;

// The host's halftone record: eleven 32-bit fields.
typedef struct HT_INFO {
    uint32_t method;         // 1 error diffusion, 3 dither, 5 line-art error diffusion
    uint32_t unused1;
    uint32_t inputKind;
    uint32_t inkSetCode;     // 0..39
    int32_t resolutionX;
    int32_t resolutionY;
    uint32_t dotMode;        // 1 or 2 bits per pixel
    int32_t hConvType;
    uint32_t unused2;
    uint32_t lineCapacity;
    uint32_t textEnhance;    // 3 enables text enhancement
} HT_INFO;

// The host's tone-modification callback and the value handed back to it.
typedef struct BrsParam {
    void* callback;
    void* context;
} BrsParam;

// The init record of a halftoning handle. The resource dictionary is the platform's dictionary
// object (a `platform::Value` holding a dictionary, see the platform core), its keys the decimal
// text of a resource number and its values data objects.
typedef struct HALFTONE_INIT_INFO {
    uint32_t secondInfo;     // 0: one colour info; 1: two
    const CMM_INFO* cmm1;
    int32_t clearOff1;
    const CMM_INFO* cmm2;
    int32_t clearOff2;
    const HT_INFO* ht;
    BrsParam brs;
    const void* resources;
} HALFTONE_INIT_INFO;

typedef struct HalftoneHandle HalftoneHandle;

STIPPLEX_EXPORT int32_t VemtInit(HalftoneHandle** handle, int version, const HALFTONE_INIT_INFO* info);
STIPPLEX_EXPORT int32_t VemtEnd(HalftoneHandle* handle);
STIPPLEX_EXPORT int64_t VemtWorkSize(const HalftoneHandle* handle);
STIPPLEX_EXPORT int32_t Halftone(HalftoneHandle* handle, const uint8_t* const* input, uint8_t** output,
    unsigned long stride, int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines,
    unsigned firstLine, int unused, void* unusedPointer);
STIPPLEX_EXPORT int32_t HalftonePageEnd(HalftoneHandle* handle);
STIPPLEX_EXPORT int32_t HalftoneGenerateInkWeight(HalftoneHandle* handle, uint32_t* weights, unsigned scale);
STIPPLEX_EXPORT int32_t HalftoneGenerateDotCount(HalftoneHandle* handle, uint32_t* counts, unsigned scale);
STIPPLEX_EXPORT int32_t VemtGetE3Slut(HalftoneHandle** handle, uint8_t** blob, uint32_t* size, int version,
    const HALFTONE_INIT_INFO* info);
STIPPLEX_EXPORT int HalftoneOutColorOrder(uint8_t* order, int capacity, int version, const HALFTONE_INIT_INFO* info);
STIPPLEX_EXPORT int HalftoneOutColorNum(int inkSetCode);

#ifdef __cplusplus
}

static_assert(sizeof(CMM_INFO) == 80, "CMM_INFO layout");
static_assert(offsetof(CMM_INFO, optionList) == 64, "CMM_INFO layout");
static_assert(sizeof(HT_INFO) == 44, "HT_INFO layout");
static_assert(sizeof(BrsParam) == 16, "BrsParam layout");
static_assert(sizeof(HALFTONE_INIT_INFO) == 72, "HALFTONE_INIT_INFO layout");
static_assert(offsetof(HALFTONE_INIT_INFO, brs) == 48, "HALFTONE_INIT_INFO layout");
#else
_Static_assert(sizeof(CMM_INFO) == 80, "CMM_INFO layout");
_Static_assert(sizeof(HT_INFO) == 44, "HT_INFO layout");
_Static_assert(sizeof(HALFTONE_INIT_INFO) == 72, "HALFTONE_INIT_INFO layout");
#endif

#endif
