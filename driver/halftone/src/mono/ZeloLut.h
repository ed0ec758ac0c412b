// The monochrome tone LUT: per grey level an amount of each ink, read from a tagged resource and
// reshaped once per handle by the host's tone settings, the tone circle, the total-ink limit and
// the duty factor.
#pragma once

#include "ResManager.h"

#include <halftone/ZeloToneSettings.h>

#include <cstdint>

constexpr int kZeloMaxInks = 10;
constexpr int kZeloMaxLevels = 256;

struct ZeloLutInfo {
    int32_t inkCount;
    int32_t levelCount;
    int32_t inkCodes[kZeloMaxInks];
    uint32_t values[kZeloMaxInks * kZeloMaxLevels];      // level-major
    uint32_t workValues[kZeloMaxInks * kZeloMaxLevels];
};

struct RANGE_STRUCT_tag {
    int32_t min;
    int32_t max;
};

struct TONE_INDEX_STRUCT_tag {
    int32_t index[4];
};

struct INCLEASE_AND_DECREASE_RATE_tag {
    int32_t rate[6];
};

struct ZELO_ADJUST_INFO {
    const ZeloToneSettings* settings;
    double toneCurve[256];
    int32_t inkDuty;
    int32_t lutMaxValue;
    int32_t lutGamma;
    int32_t rateUnit;
    RANGE_STRUCT_tag range4, range5, range3;
    TONE_INDEX_STRUCT_tag toneIndex3, toneIndex4, toneIndex5;
    INCLEASE_AND_DECREASE_RATE_tag rate3, rate4, rate5;
};

// Reads `length` bytes of a tone-LUT resource: 0 or 27.
int32_t QRVZeloLUTRead(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust, const uint8_t* data, uint32_t length);
int32_t QRVZeloLUTCreate(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust, int lutResource, ResManageInfo* resources);
// 6 for a setting out of range; 27 for a LUT the tone circle or ink limit cannot use; 32 for a
// tone-circle axis outside its range or a negative factor. A failure leaves the LUT part adjusted.
int32_t QRVZeloCmAdjustColor(ZeloLutInfo* lut, ZELO_ADJUST_INFO* adjust);
void zelo_sort(int* points, int* rates, const TONE_INDEX_STRUCT_tag* index, const RANGE_STRUCT_tag* range,
    const INCLEASE_AND_DECREASE_RATE_tag* rate);
int32_t QRVZeloCmAdjustDuty(ZeloLutInfo* lut, int32_t dutyFactor);
