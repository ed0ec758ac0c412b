// The packed table blob of a handle built with exportMode 1: all the tables of the handle's path in
// one little-endian byte sequence of {kind, length} sections, each body zero-padded to 4 bytes,
// closed by a header whose kind and length are 0.
#pragma once

#include "DitherMatrix.h"
#include "IdCorrect.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "SmbInfo.h"

#include <cstddef>
#include <cstdint>

struct Color3dInfo;
struct ZeloInfo;

enum : uint32_t {
    kSlutColourLut = 1,
    kSlutToneLut = 2,
    kSlutGrid = 0x20001,
    kSlutMatrix = 0x30001,
    kSlutDitherHeader = 0x40000,
    kSlutDitherMatrixBase = 0x40010,
};

// Section kinds of an ink code: dot size, dither selection, dither offset; 0 when the code has none.
uint32_t QRVSlutDotSizeKind(int32_t inkCode);
uint32_t QRVSlutDitherSelectKind(int32_t inkCode);
uint32_t QRVSlutDitherOffsetKind(int32_t inkCode);

// A write cursor; with no buffer it only counts, so the size pass and the write pass run the same code.
struct SlutCursor {
    uint8_t* out = nullptr;
    size_t position = 0;

    void u8(uint32_t v);
    void u16(uint32_t v);
    void u32(uint32_t v);
    void zeros(size_t n);
    void putU32(size_t at, uint32_t v);
    // Opens a section and returns the position of its header; close() pads the body and fills in its length.
    size_t open(uint32_t kind);
    void close(size_t header);
};

// The parts of a path the blob is made of.
struct SlutSource {
    int32_t inkSetCode;
    const SmbTotalInfo* rates;
    const SmbIdCorrectInfo* idCorrection;
    const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* dither;
    int32_t outputInkCount;
    bool mono;
};

// Writes the sections after the LUT and grid: dot sizes, dither matrices, dither offsets and the end.
// Returns false when a section cannot be written.
bool QRVWriteSlutTables(SlutCursor& cursor, const SlutSource& source);

int32_t QRVGetSlutColor3d(Color3dInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size);
int32_t QRVGetSlutZelo(ZeloInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size);
