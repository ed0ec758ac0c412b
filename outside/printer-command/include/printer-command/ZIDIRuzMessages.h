/* Messages of the printer-command library as the filter sends them: one entry point, blocks that begin
 * with size, version and handle, and the I/O callbacks through which the library writes its command
 * stream. Shared by the filter's binding and the stand-in library. 64-bit layout, checked below. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kZIDIRuzVersion = 0x00010000,
    kZIDIRuzVersion1 = 0x00010001,
    kZIDIRuzInitialize = 1,
    kZIDIRuzTerminate = 2,
    kZIDIRuzInitializeJob = 3,
    kZIDIRuzTerminateJob = 4,
    kZIDIRuzStartPage = 5,
    kZIDIRuzEndPage = 6,
    kZIDIRuzWriteRasterData = 7,
    kZIDIRuzCancelJob = 8
};

/* Rows delivered to the library: four 8-bit components, alpha last. */
enum { kZIDIRuzPixelFormatRGBA = 5 };

/* The I/O callbacks; each returns 0 or the I/O manager's error code. The context is the filter's. */
typedef int32_t (*ZIDIRuzIOWriteProc)(void* context, const void* bytes, uint32_t* length);
typedef int32_t (*ZIDIRuzIOFlushProc)(void* context, int32_t value);
typedef int32_t (*ZIDIRuzIOTabProc)(void* context);
typedef int32_t (*ZIDIRuzIOGetInfoProc)(void* context, void* info);
typedef int32_t (*ZIDIRuzIOControlProc)(void* context, void* element);

typedef struct SIOProcs {
    void* context;
    ZIDIRuzIOWriteProc IOWrite;
    ZIDIRuzIOFlushProc IOFlush;
    ZIDIRuzIOTabProc IOTab;
    ZIDIRuzIOGetInfoProc IOGetInfo;
    ZIDIRuzIOControlProc IOControl;
} SIOProcs;

typedef struct SZIDIRuzHeader {
    uint32_t size;
    uint32_t version;
    void* handle;
} SZIDIRuzHeader;

/* Messages 1, 2, 4, 6 and 8. */
typedef struct SZIDIRuzSimple {
    SZIDIRuzHeader header;
    uint32_t reserved;
} SZIDIRuzSimple;

/* Message 3, version 1. */
typedef struct SZIDIRuzInitializeJob {
    SZIDIRuzHeader header;
    uint32_t reserved0;
    const void* printSettings; /* the platform dictionary of the job's print settings */
    unsigned char* statusReply; /* 256 bytes on a two-way connection, else null */
    unsigned char* brsData;
    uint32_t brsSize;
    uint32_t bitsPerPixel;
    uint32_t bytesPerPixel;
    uint32_t pixelFormat;
    uint32_t reserved1;
    SIOProcs ioProcs;
    uint8_t reserved2[16];
} SZIDIRuzInitializeJob;

/* Filled by the library on message 5; rectangles are top, left, bottom, right in raster rows and columns. */
typedef struct SZIDIRuzPageInfo {
    double rasterRect[4];
    double halftoneRect[4];
    uint8_t library[64];
    uint32_t linesPerWrite;
    uint8_t library2[4];
} SZIDIRuzPageInfo;

/* Message 5, version 1. */
typedef struct SZIDIRuzStartPage {
    SZIDIRuzHeader header;
    SZIDIRuzPageInfo* pageInfo;
    uint8_t lineOffsetAlignment; /* returned: non-zero to align row offsets to the lines per write */
    uint8_t reserved[15];
} SZIDIRuzStartPage;

struct SObjectInfo;

/* Message 7. */
typedef struct SZIDIRuzWriteRasterData {
    SZIDIRuzHeader header;
    const uint8_t* rows;
    uint32_t byteSize;
    uint32_t lineCount;
    uint32_t rasterWidth;
    uint32_t rowBytes;
    uint32_t startLine; /* the chunk's first row, counted in the halftone area */
    struct SObjectInfo* objectInfo;
} SZIDIRuzWriteRasterData;

typedef int32_t (*SendMessageToZIDIRuzProc)(uint32_t message, void* block, void* extra);

#ifdef __cplusplus
}
static_assert(sizeof(SIOProcs) == 48, "printer-command block layout");
static_assert(sizeof(SZIDIRuzHeader) == 16, "printer-command block layout");
static_assert(sizeof(SZIDIRuzSimple) == 24, "printer-command block layout");
static_assert(sizeof(SZIDIRuzInitializeJob) == 136, "printer-command block layout");
static_assert(sizeof(SZIDIRuzPageInfo) == 136, "printer-command block layout");
static_assert(sizeof(SZIDIRuzStartPage) == 40, "printer-command block layout");
static_assert(sizeof(SZIDIRuzWriteRasterData) == 56, "printer-command block layout");
#endif
