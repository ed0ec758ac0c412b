// Pass preparation: which nozzles of the head print in this pass and through which mask code.
#ifndef LINEWRIGHT_PASSPREPARATION_H
#define LINEWRIGHT_PASSPREPARATION_H

#include "FbRecords.h"

extern "C" {

constexpr uint32_t FB_NOZZLE_BLANK = 1u << 31;
constexpr uint32_t FB_NOZZLE_COMPLETES = 1u << 30;

int32_t FbTStructureSet(UNI_FB_GLOBAL* fb, int32_t phase, int32_t pass);
int32_t FbTSetNozzleBlockPtrs(UNI_FB_GLOBAL* fb, HEAD_REC* head);
// Mask codes of the upper overlap, ordinary and lower overlap nozzles.
int32_t FbTSetMaskArray(UNI_FB_GLOBAL* fb, HEAD_REC* head, uint16_t triple[3]);
int32_t GetDefaultMask(const UNI_FB_GLOBAL* fb, int32_t pass, const FBTPATTERN_REC* pattern, int32_t passes,
    uint16_t* code);
int32_t FbTGetMask(const UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, int32_t phase, int32_t pass, uint16_t* code,
    int32_t half);
// Class 0, 1 or 2 of a nozzle at `position`, or 3 when its raster already has those dots.
int32_t CalcOLsEnum(const UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, const uint16_t triple[3], int32_t position,
    uint8_t* blank);
int32_t CalcBlankNZLBNum(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t* count);
int32_t CalcBlankRasterBArea(UNI_FB_GLOBAL* fb, int32_t phase, int32_t* raster, int32_t start, int32_t pass,
    int32_t limit, int32_t* remaining);

}  // extern "C"

#endif
