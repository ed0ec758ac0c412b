/* Messages of the driver data manager: codes, the parameter blocks (laid out for 64-bit) and the entry
 * points. Shared by the print-dialog plug-in and the stand-in library.
 *
 * Objects (texts, numbers, arrays, dictionaries) cross as pointers to the platform's reference-counted
 * objects. Inputs are lent by the caller. Outputs are lent by the library until the caller sends the
 * same block again with the release code (the request's code with bit 31 set). */
#ifndef NVIJDM_NVIJDATAMANAGERMESSAGES_H
#define NVIJDM_NVIJDATAMANAGERMESSAGES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* NVIJDMObjectRef;

enum {
    kNVIJDMBlockVersion = 0x00010000u,
    kNVIJDMReleaseBit = 0x80000000u,

    kNVIJDMInitialize = 1000,
    kNVIJDMTerminate = 2000,
    kNVIJDMGetMachineAttribute = 3000,
    kNVIJDMGetAvailableOptions = 3100,
    kNVIJDMGetPrintingData = 3200,
    kNVIJDMGetData = 3201,
    kNVIJDMGetPrinterStatusData = 3202,
    kNVIJDMGetDefaultPrintingData = 3300,
    kNVIJDMGetDefaultData = 3301,
    kNVIJDMLoadGlobalData = 3302,
    kNVIJDMSaveGlobalData = 3303,
    kNVIJDMLoadDriverPrefData = 3304,
    kNVIJDMSetPrintingData = 3400,
    kNVIJDMSetData = 3401,
    kNVIJDMGetChangedOptions = 3402,
    kNVIJDMGetDataRange = 3500,
    kNVIJDMGetAllDataRange = 3501,
    kNVIJDMGetMediaSpecRange = 3502,
    kNVIJDMGetPageSizeSpecRange = 3504,
    kNVIJDMGetFloat64ValueRange = 3505,
    kNVIJDMGetLocalizeInfo = 3600,
    kNVIJDMGetLocalizeString = 3601,
    kNVIJDMGetHierarchizedMenuInfo = 3602,
    kNVIJDMGetConditionInfoOption = 3700,
    kNVIJDMGetDefiniteOptionDataInfo = 3701,
    kNVIJDMGetPaperSizeInfo = 3800,
    kNVIJDMSetPaperSizeInfo = 3801,
    kNVIJDMIsCustomPaper = 3802,
    kNVIJDMGetScalingFactor = 3803,
    kNVIJDMGetPhysicalPaperRect = 3805,
    kNVIJDMGetOSPaperNameInfo = 3806,
    kNVIJDMGetOutputPaperSizeInfo = 3808,
    kNVIJDMSetPaperSizeInfoV2 = 3809,
    kNVIJDMGetPaperIntoReverse = 3811,
    kNVIJDMGetPresetKeywordOptions = 4000,
    kNVIJDMGetPresetDatas = 4001,
    kNVIJDMGetDataValueCode = 5000,
    kNVIJDMSetPrinterStatusData = 6000
};

/* The print system's rectangle (points) and resolution (dots per inch). */
typedef struct NVIJDMRect {
    double top;
    double left;
    double bottom;
    double right;
} NVIJDMRect;

typedef struct NVIJDMResolution {
    double horizontal;
    double vertical;
} NVIJDMResolution;

/* Every block starts with this header. */
typedef struct NVIJDMHeader {
    uint32_t size;
    uint32_t version;
    void* context;
    uint8_t flag;
    uint8_t reserved[7];
} NVIJDMHeader;

/* 1000 */
typedef struct NVIJDMInitializeBlock {
    NVIJDMHeader header;
    uint32_t plugInVersion;
    uint32_t reserved1;
    uint64_t reserved2;
    uint32_t systemVersion; /* out */
    uint32_t reserved3;
    uint64_t systemGestalt; /* out */
    NVIJDMObjectRef printerID;
    const void* ppd;
} NVIJDMInitializeBlock;

/* 2000, 3302, 3303, 3304 */
typedef struct NVIJDMHeaderBlock {
    NVIJDMHeader header;
} NVIJDMHeaderBlock;

/* 3000 */
typedef struct NVIJDMAttributeBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    int32_t source;
    uint32_t reserved;
    NVIJDMObjectRef value; /* out */
} NVIJDMAttributeBlock;

/* 3100 (kind, out options), 3806 (selector, out dictionary), 6000 (kind, status dictionary in) */
typedef struct NVIJDMKindObjectBlock {
    NVIJDMHeader header;
    uint32_t kind;
    uint32_t reserved;
    NVIJDMObjectRef object;
} NVIJDMKindObjectBlock;

/* 3200, 3300, 3402 (out), 3400 (in) */
typedef struct NVIJDMObjectBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef object;
} NVIJDMObjectBlock;

/* 3201, 3202, 3301, 3500, 3501, 3601, 3602, 4000 (key, out object); 3401 (key, choice in) */
typedef struct NVIJDMKeyObjectBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    NVIJDMObjectRef object;
} NVIJDMKeyObjectBlock;

/* 3502, 3504, 4001, 5000: key, argument in, out object */
typedef struct NVIJDMKeyArgumentObjectBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    NVIJDMObjectRef argument;
    NVIJDMObjectRef object;
} NVIJDMKeyArgumentObjectBlock;

/* 3505 */
typedef struct NVIJDMFloatRangeBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    double minValue; /* out */
    double maxValue; /* out */
} NVIJDMFloatRangeBlock;

/* 3600 */
typedef struct NVIJDMLocalizeInfoBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    NVIJDMObjectRef choice; /* none: the option's own caption */
    NVIJDMObjectRef conditionInfo;
    NVIJDMObjectRef controlCaption; /* out */
    NVIJDMObjectRef toolHintCaption; /* out */
} NVIJDMLocalizeInfoBlock;

/* 3700 */
typedef struct NVIJDMConditionInfoBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    int32_t dataType;
    uint32_t reserved;
    NVIJDMObjectRef object; /* out */
} NVIJDMConditionInfoBlock;

/* 3701 */
typedef struct NVIJDMDefiniteInfoBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef key;
    uint64_t reserved;
    NVIJDMObjectRef object; /* out */
} NVIJDMDefiniteInfoBlock;

/* 3800 (rectangles out), 3801 (in), 3802 (in, result out), 3809 (in, with the paper name) */
typedef struct NVIJDMPaperSizeBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef paperName;
    NVIJDMResolution resolution;
    NVIJDMRect pageRect;
    NVIJDMRect paperRect;
    union {
        struct {
            uint8_t result; /* 3802, out: non-zero for a custom paper */
            uint8_t reserved[7];
        } custom;
        NVIJDMObjectRef recommendPaperName; /* 3809 */
    } extra;
} NVIJDMPaperSizeBlock;

/* 3803 */
typedef struct NVIJDMScalingFactorBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef paper;
    NVIJDMObjectRef expansion;
    double scalingFactor; /* out */
} NVIJDMScalingFactorBlock;

/* 3805 */
typedef struct NVIJDMPhysicalPaperBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef paperName;
    NVIJDMResolution resolution;
    NVIJDMRect physicalPaperRect; /* out */
} NVIJDMPhysicalPaperBlock;

/* 3808 */
typedef struct NVIJDMOutputPaperBlock {
    NVIJDMHeader header;
    uint8_t flag; /* out */
    uint8_t reserved[7];
    double zoom; /* out */
    NVIJDMRect paperRect; /* out */
    NVIJDMRect pageRect; /* out */
    NVIJDMObjectRef paperName; /* out */
} NVIJDMOutputPaperBlock;

/* 3811 */
typedef struct NVIJDMPaperIntoReverseBlock {
    NVIJDMHeader header;
    NVIJDMObjectRef text;
    uint64_t value; /* out */
} NVIJDMPaperIntoReverseBlock;

/* The library's entry points: the one linked on current systems and the one looked up by name in the
 * framework on older ones. The third argument is always 0. */
typedef int32_t (*NVIJDMSendMessageFunction)(uint32_t code, void* block, uintptr_t reserved);
int32_t SendMessageToCoreDataManager(uint32_t code, void* block, uintptr_t reserved);
int32_t SendMessageToDataManager(uint32_t code, void* block, uintptr_t reserved);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#define NVIJDM_STATIC_ASSERT(condition, text) static_assert(condition, text)
#else
#define NVIJDM_STATIC_ASSERT(condition, text) _Static_assert(condition, text)
#endif
#define NVIJDM_CHECK_LAYOUT(type, bytes) NVIJDM_STATIC_ASSERT(sizeof(type) == (bytes), #type " size")
NVIJDM_CHECK_LAYOUT(NVIJDMHeader, 24);
NVIJDM_CHECK_LAYOUT(NVIJDMInitializeBlock, 72);
NVIJDM_CHECK_LAYOUT(NVIJDMHeaderBlock, 24);
NVIJDM_CHECK_LAYOUT(NVIJDMAttributeBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMKindObjectBlock, 40);
NVIJDM_CHECK_LAYOUT(NVIJDMObjectBlock, 32);
NVIJDM_CHECK_LAYOUT(NVIJDMKeyObjectBlock, 40);
NVIJDM_CHECK_LAYOUT(NVIJDMKeyArgumentObjectBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMFloatRangeBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMLocalizeInfoBlock, 64);
NVIJDM_CHECK_LAYOUT(NVIJDMConditionInfoBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMDefiniteInfoBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMPaperSizeBlock, 120);
NVIJDM_CHECK_LAYOUT(NVIJDMScalingFactorBlock, 48);
NVIJDM_CHECK_LAYOUT(NVIJDMPhysicalPaperBlock, 80);
NVIJDM_CHECK_LAYOUT(NVIJDMOutputPaperBlock, 112);
NVIJDM_CHECK_LAYOUT(NVIJDMPaperIntoReverseBlock, 40);
NVIJDM_STATIC_ASSERT(offsetof(NVIJDMInitializeBlock, printerID) == 56, "printer identifier offset");
NVIJDM_STATIC_ASSERT(offsetof(NVIJDMPaperSizeBlock, pageRect) == 48, "page rectangle offset");
NVIJDM_STATIC_ASSERT(offsetof(NVIJDMPaperSizeBlock, paperRect) == 80, "paper rectangle offset");
NVIJDM_STATIC_ASSERT(offsetof(NVIJDMOutputPaperBlock, paperName) == 104, "output paper name offset");
NVIJDM_STATIC_ASSERT(offsetof(NVIJDMPaperSizeBlock, extra) == 112, "paper block tail offset");
#undef NVIJDM_CHECK_LAYOUT
#undef NVIJDM_STATIC_ASSERT

#endif
