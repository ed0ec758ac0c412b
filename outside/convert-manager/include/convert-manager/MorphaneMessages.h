/* Messages of the convert manager as the filter sends them: one entry point, blocks that begin with
 * size, version and handle; after each message the same code with bit 31 set releases what it returned.
 * Shared by the filter's binding and the stand-in library. Laid out for 64-bit. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kMorphaneVersion = 0x00010000,
    kMorphaneInitialize = 1004,
    kMorphaneTerminate = 2000,
    kMorphaneConvertData = 3004,
    kMorphaneGetFilterParameter = 3100,
    kMorphaneGetCUPSPageHeader = 3102,
    kMorphaneGetCUPSOption = 3103,
    /* The prefilter's own messages (its blocks below) */
    kMorphanePrefilterInitialize = 1001,
    kMorphanePrefilterConvertData = 3001,
    kMorphaneRelease = (int32_t)0x80000000
};

typedef struct SMorphaneInitialize {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    uint32_t interfaceVersion;
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t firstValue;
    uint64_t secondValue;
    const void* printerID; /* the queue name as a platform string */
    uint32_t reserved3;
} SMorphaneInitialize;

typedef struct SMorphaneConvertData {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    char** argumentVector;
    uint32_t argumentCount;
    char** environmentVector;
    const void* pdfDocument; /* the spooled job PDF as a parsed platform document */
    uint8_t hasBRSData;
    uint32_t reserved;
} SMorphaneConvertData;

/* 3100 and 3103: `value` returns a platform dictionary; 3102: `value` is the address of the CUPS raster
 * page header (version 2) to fill. */
typedef struct SMorphaneRequest {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    void* value;
    uint32_t reserved;
} SMorphaneRequest;

typedef struct SMorphaneTerminate {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
} SMorphaneTerminate;

/* The prefilter's blocks: 1001 initialise, 3001 convert data, 3100 filter parameters (its own smaller
 * request); 2000 terminate is the filter's. */
typedef struct SMorphanePrefilterInitialize {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    uint8_t padding[7];
    uint32_t interfaceVersion;
    uint64_t reserved;
    uint32_t firstValue;
    uint64_t secondValue;
    const void* printerID; /* the queue name as a platform string */
} SMorphanePrefilterInitialize;

typedef struct SMorphanePrefilterConvertData {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    char** argumentVector;
    uint32_t argumentCount;
    char** environmentVector;
    void* pageHeader; /* a CUPS raster page header record, version 2, 1796 bytes */
    uint8_t convertFlag;
} SMorphanePrefilterConvertData;

typedef struct SMorphanePrefilterRequest {
    uint32_t size;
    uint32_t version;
    void* handle;
    uint8_t flag;
    void* value; /* 3100: the returned platform dictionary */
} SMorphanePrefilterRequest;

typedef int32_t (*SendMessageToConvertManagerProc)(uint32_t code, void* block, void* extra);

#ifdef __cplusplus
}
static_assert(sizeof(SMorphaneInitialize) == 64, "convert-manager block layout");
static_assert(sizeof(SMorphaneConvertData) == 64, "convert-manager block layout");
static_assert(sizeof(SMorphaneRequest) == 40, "convert-manager block layout");
static_assert(sizeof(SMorphaneTerminate) == 24, "convert-manager block layout");
static_assert(sizeof(SMorphanePrefilterInitialize) == 64 && offsetof(SMorphanePrefilterInitialize, interfaceVersion) == 24
        && offsetof(SMorphanePrefilterInitialize, firstValue) == 40 && offsetof(SMorphanePrefilterInitialize, printerID) == 56,
    "convert-manager block layout");
static_assert(sizeof(SMorphanePrefilterConvertData) == 64 && offsetof(SMorphanePrefilterConvertData, argumentCount) == 32
        && offsetof(SMorphanePrefilterConvertData, pageHeader) == 48 && offsetof(SMorphanePrefilterConvertData, convertFlag) == 56,
    "convert-manager block layout");
static_assert(sizeof(SMorphanePrefilterRequest) == 32, "convert-manager block layout");
#endif
