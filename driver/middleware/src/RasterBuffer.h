// Raster buffers: every raster of all planes stays in an index entry until its last pass is
// sent. Entries form one ring per buffer class (raster mod nozzle pitch), found by raster number.
#ifndef LINEWRIGHT_RASTERBUFFER_H
#define LINEWRIGHT_RASTERBUFFER_H

#include "FbRecords.h"

extern "C" {

int32_t GetBuffer(UNI_FB_GLOBAL* fb, uint32_t rowLength);
int32_t FB_BuffInit(UNI_FB_GLOBAL* fb, int32_t entries, int64_t rasterBytes);
void FbFreeRasterBuffers(UNI_FB_GLOBAL* fb);

// The entry holding `raster`, or null; never looks outside the raster's own ring.
RASTERIDX_REC* FB_IndexSearch(const UNI_FB_GLOBAL* fb, int32_t raster);
RASTERIDX_REC* FB_SpaceSearch(UNI_FB_GLOBAL* fb, int32_t raster);
// A free entry for `raster`; with wait, passes are printed until one frees up.
RASTERIDX_REC* GetFreeBuffer(UNI_FB_GLOBAL* fb, int32_t raster, int32_t wait);

int32_t Write1Raster(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, uint32_t index, RASTERIDX_REC* entry,
    int32_t blank);
int32_t FB_BuffWrite(UNI_FB_GLOBAL* fb, RASTERIDX_REC* entry, const uint8_t* source, uint32_t leftBlank,
    uint32_t bytes, int32_t plane, int32_t shift);
// Stores one row; 0 when it would reach past the row length. Blank counts go to leading and
// trailing; empty is set when the row has no dot.
int32_t SaveDataToMem(uint8_t* row, uint32_t rowLength, const uint8_t* source, uint32_t leftBlank, uint32_t bytes,
    int32_t shift, uint32_t* leading, uint32_t* trailing, uint8_t* empty);
int32_t SaveDataToMemRev(uint8_t* row, uint32_t rowLength, uint32_t leftPadding, uint32_t bitsPerPixel,
    const uint8_t* source, uint32_t leftBlank, uint32_t bytes, int32_t shift, uint32_t* leading, uint32_t* trailing,
    uint8_t* empty);

// Row of `nozzle` for plane j, or the blank row when it prints nothing of that plane.
const uint8_t* GetNozzleData(const UNI_FB_GLOBAL* fb, const HEAD_REC* head, const NOZZLE_REC* nozzle, int32_t plane);
int32_t IsDataExist(const UNI_FB_GLOBAL* fb, const RASTERIDX_REC* entry);
int32_t ReCheckDataEmpty(const UNI_FB_GLOBAL* fb, const RASTERIDX_REC* entry);
int32_t IsAllBuffFlashed(const UNI_FB_GLOBAL* fb);
void DisposeBuffer(UNI_FB_GLOBAL* fb, HEAD_REC* head);

// Stores the rasters of a write block (after gap filling and page extension).
int32_t FbStoreBlock(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, int32_t wait, int32_t blank);
int32_t FillBlankLines(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, int32_t wait);
int32_t FbFlash(UNI_FB_GLOBAL* fb, int32_t wait);

}  // extern "C"

#endif
