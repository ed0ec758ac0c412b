// The monochrome-photo path of a handle (colour mode 7).
#pragma once

#include "MemManager.h"
#include "OutputColor.h"
#include "PrintMode.h"
#include "ResManager.h"

#include <halftone/Stipplex.h>

#include <cstdint>

struct ZeloInfo;

ZeloInfo* QRVInitZelo(const CMM_INFO* cmm, const HT_INFO* ht, const BrsParam* brs, const PRINT_MODE_STRUCT* mode,
    const QrvColorInfo* colors, int32_t exportMode, MemManageBlock* memory, ResManageInfo* resources,
    int32_t* status);
int32_t QRVHtZelo(ZeloInfo* path, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned firstColumn, unsigned lines, unsigned firstLine);
int32_t QRVHtPageEndZelo(ZeloInfo* path);
