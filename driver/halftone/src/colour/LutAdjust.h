// Bakes the user's adjustments into a colour LUT's node table once, at handle creation: the
// graph adjustments of the resource, brightness, contrast, per-channel strength and gamma as
// three curves, saturation, the same curves on the extended-grey table, and a duty factor.
#pragma once

#include "CmStruct.h"
#include "LutInfo.h"
#include "MemManager.h"

#include <cstdint>

struct LUT_ADJUST_STRUCT_tag {
    int32_t red[256];
    int32_t green[256];
    int32_t blue[256];
};

struct CONVERT_INFO_tag {
    int32_t mode;    // 1 curves and saturation, 2 graph transform
    int32_t amount;  // saturation (mode 1) or the adjustment switch (mode 2)
    const void* table;
};

int32_t QRVCmAdjustLut(LutInfo* lut, ADJUST_INFO* adjust, int32_t dutyFactor, int32_t clearInkOff,
    MemManageBlock* memory);

// The curve steps, each on a 256-entry array in place.
void adjust_brightness(int32_t* curve, int32_t value);
void adjust_contrast(int32_t* curve, int32_t value);
void adjust_rgb_strength_gamma(LUT_ADJUST_STRUCT_tag* curves, int32_t red, int32_t green, int32_t blue,
    int32_t gamma, int32_t baseGamma);
void convert_lut_color3d(uint8_t* newNodes, const uint8_t* oldNodes, const CONVERT_INFO_tag* convert,
    const uint8_t* grid1, const uint8_t* grid2, const uint8_t* grid3, int count1, int count2, int count3,
    int channels);
