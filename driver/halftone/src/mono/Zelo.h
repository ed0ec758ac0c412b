// The monochrome-photo path of a handle (colour mode 7): every pixel reduced to grey, a tone LUT
// giving each of eight or ten inks an amount per grey level, each ink halftoned by dither.
#pragma once

#include "CmStruct.h"
#include "IdCorrect.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "PrintMode.h"
#include "Rand.h"
#include "ResManager.h"
#include "SmbInfo.h"
#include "ZeloHalftone.h"
#include "ZeloLut.h"

#include <halftone/Stipplex.h>

#include <cstdint>

struct ZeloCmStruct {
    ZELO_ADJUST_INFO adjust;
    int32_t dutyFactor;
    SmbCorrectData correctData;
    ZeloLutInfo lutInfo;
    SmbTotalInfo rateInfo;
    SmbIdCorrectInfo* idCorrection;
};

struct ZeloHtStruct {
    uint32_t* grayLine;
    int32_t inkCount;
    MPS_RAND_STRUCT* random;
    GRAY_CHANGE_STRUCT* grayChange;
    ZELO_DO_HALFTONE_STRUCT* doHalftone;
    int32_t lineWidth;
};

struct ZeloInfo {
    ZeloHtStruct* halftoner;
    ZeloLutInfo* lut;
    uint32_t inkSetCode;
    SmbTotalInfo* rates;
    SmbIdCorrectInfo* idCorrection;
    uint32_t outputInkCount;
};

ZeloInfo* QRVInitZelo(const CMM_INFO* cmm, const HT_INFO* ht, const BrsParam* brs, const PRINT_MODE_STRUCT* mode,
    const QrvColorInfo* colors, int32_t exportMode, MemManageBlock* memory, ResManageInfo* resources,
    int32_t* status);
int32_t QRVHtZelo(ZeloInfo* path, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine);
int32_t QRVHtPageEndZelo(ZeloInfo* path);

ZeloCmStruct* QRVZeloCmm(MemManageBlock* memory, ResManageInfo* resources, const CmmResNo* numbers,
    const CMM_INFO* cmm, const HT_INFO* ht, const QrvColorInfo* colors, int32_t exportMode, int32_t* status);
ZeloLutInfo* QRVZeloGetLutStruct(ZeloCmStruct* record, int32_t* status);
SmbTotalInfo* QRVZeloGetSmbTotalInfo(ZeloCmStruct* record, int32_t* status);
SmbIdCorrectInfo* QRVZeloGetSmbIdCorInfo(ZeloCmStruct* record, int32_t* status);
// The error-diffusion parameter number of a halftone record: 0 when it does not diffuse, -1 for a
// resolution ratio or dot mode that has none.
int32_t QRVZeloEdParameter(const HT_INFO* ht);
ZeloHtStruct* QRVZeloHtInit(MemManageBlock* memory, ResManageInfo* resources, const HtResNo* numbers,
    const HT_INFO* ht, const ZeloLutInfo* lut, const SmbTotalInfo* rates, const BrsParam* brs,
    const QrvColorInfo* colors, int32_t* status);
int32_t QRVZeloHalftone(ZeloHtStruct* halftoner, const uint8_t* const* input, uint8_t** output,
    unsigned long rowBytes, int bitOffset, unsigned pixels, unsigned x, unsigned lines, unsigned raster);
int32_t QRVZeloHalftonePageEnd(ZeloHtStruct* halftoner);
const ZELO_DO_HALFTONE_STRUCT* QRVZeloGetHtStruct(const ZeloHtStruct* halftoner);
