// The colour path of a handle: built at creation from the colour infos, the print mode and the
// ink set; the handle's band, page-end and count calls are forwarded to it.
#pragma once

#include "CmStruct.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "PrintMode.h"
#include "ResManager.h"

#include <halftone/Stipplex.h>

#include <cstdint>

struct HT_STRUCT;

struct Color3dInfo {
    HT_STRUCT* halftoner;
    LutInfo* lut;
    int32_t inkSetCode;
    SmbTotalInfo* rates;
    SmbIdCorrectInfo* idCorrection;
    int32_t outputInkCount;
};

Color3dInfo* QRVInitColor3d(const CMM_INFO* cmm1, const CMM_INFO* cmm2, const HT_INFO* ht, int32_t clearOff1,
    int32_t clearOff2, const BrsParam* brs, const PRINT_MODE_STRUCT* mode, const QrvColorInfo* colors,
    int32_t exportMode, MemManageBlock* memory, ResManageInfo* resources, int32_t* status);

// The option list of a colour info: the value behind an id, or null when the list or the entry
// is missing (the first entry of an id wins).
const void* QRVGetOption(const void* optionList, int32_t id);
void qrv_init_duty_factor(int32_t* duty, const void* optionList);
void qrv_init_smb_correct_data(SmbCorrectData* data, const void* optionList);
CmStruct* QRVCmm(MemManageBlock* memory, ResManageInfo* resources, const CmmResNo* numbers, const CMM_INFO* cmm,
    const HT_INFO* ht, int32_t clearOff, const QrvColorInfo* colors, int32_t exportMode, int32_t* status);
LutInfo* QRVGetLutStruct(const CmStruct* record, int32_t* status);
SmbTotalInfo* QRVGetSmbTotalInfo(const CmStruct* record, int32_t* status);
SmbIdCorrectInfo* QRVGetSmbIdCorInfo(const CmStruct* record, int32_t* status);

int32_t QRVHtColor3d(Color3dInfo* path, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine);
int32_t QRVHtPageEndColor3d(Color3dInfo* path);
int32_t QRVHalftoneGIWColor3d(Color3dInfo* path, uint32_t* weights, unsigned scale);
int32_t QRVHalftoneGDCColor3d(Color3dInfo* path, uint32_t* counts, unsigned scale);
