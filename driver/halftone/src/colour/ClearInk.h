// The clear-ink switch: where a colour info asks for no clear ink, the clear ink's values of the
// band line are cleared after conversion; with two colour infos an attribute plane says which
// one renders each pixel.
#pragma once

#include "InkInfo.h"
#include "LutInfo.h"
#include "MemManager.h"

#include <cstdint>

struct H_CONV_STRUCT_TAG;

struct CLEAR_INK_INFO {
    int32_t mode;
    int32_t clearOff1;
    int32_t clearOff2;
    int32_t clearInkPosition;
};

CLEAR_INK_INFO* QRVInitClearOnOff(int32_t mode, const LutInfo* lut1, const LutInfo* lut2, int32_t clearInkPosition,
    MemManageBlock* memory, int32_t* status);
// planes: two source lines and two attribute planes; the attribute pointer of line 0 is advanced
// and stored back. 11 when two colour infos are in use and an attribute plane is missing.
int32_t QRVClearOnOff(INK_INFO* ink, const CLEAR_INK_INFO* info, const uint8_t** planes, int pixels, int first,
    const H_CONV_STRUCT_TAG* hConv);
