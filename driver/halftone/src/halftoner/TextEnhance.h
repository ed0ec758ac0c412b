// Text enhancement: under two-to-one reduction, an output pixel whose two input pixels are one
// pure black and one pure white gets a medium black dot, sharpening black text on white.
#pragma once

#include "MemManager.h"

#include <cstdint>

struct TEXT_ENHANCE_INFO {
    int32_t planeCount;
    int32_t blackPosition;
    int32_t enabled;
};

TEXT_ENHANCE_INFO* QRVInitTextEnhance(int textSwitch, int hConvType, int dotMode, int inkCount, int blackPosition,
    MemManageBlock* memory, int32_t* status);
int32_t QRVTextEnhance(uint8_t** output, const TEXT_ENHANCE_INFO* info, const uint8_t* const* input, unsigned pixels,
    unsigned bitOffset, unsigned long stride, unsigned lines);
