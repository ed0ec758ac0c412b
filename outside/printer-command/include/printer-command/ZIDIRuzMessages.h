/* Messages of the printer-command library as the filter sends them: one entry point, blocks that begin
 * with size, version and handle. Shared by the filter's binding and the stand-in library. 64-bit layout. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kZIDIRuzVersion = 0x00010000,
    kZIDIRuzInitialize = 1,
    kZIDIRuzTerminate = 2,
    kZIDIRuzInitializeJob = 3,
    kZIDIRuzTerminateJob = 4,
    kZIDIRuzStartPage = 5,
    kZIDIRuzEndPage = 6,
    kZIDIRuzWriteRasterData = 7,
    kZIDIRuzCancelJob = 8
};

/* The library writes its command stream through this callback; the context is the filter's. */
typedef int32_t (*ZIDIRuzIOWriteProc)(void* context, const void* bytes, uint32_t* length);

typedef struct SZIDIRuzHeader {
    uint32_t size;
    uint32_t version;
    void* handle;
} SZIDIRuzHeader;

typedef struct SZIDIRuzInitialize {
    SZIDIRuzHeader header;
    void* ioContext;
    ZIDIRuzIOWriteProc ioWrite;
} SZIDIRuzInitialize;

typedef struct SZIDIRuzRasterChunk {
    SZIDIRuzHeader header;
    const uint8_t* rows;
    uint32_t byteSize;
    uint32_t lineCount;
    uint32_t rasterWidth;
    uint32_t rowBytes;
    uint32_t startLine;
    uint32_t reserved;
} SZIDIRuzRasterChunk;

typedef int32_t (*SendMessageToZIDIRuzProc)(uint32_t message, void* block, void* extra);

#ifdef __cplusplus
}
static_assert(sizeof(SZIDIRuzHeader) == 16, "printer-command block layout");
static_assert(sizeof(SZIDIRuzInitialize) == 32, "printer-command block layout");
static_assert(sizeof(SZIDIRuzRasterChunk) == 48, "printer-command block layout");
#endif
