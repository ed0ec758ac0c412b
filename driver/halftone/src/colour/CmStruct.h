// The colour-management record of one colour info; its leading part is the adjustment record that
// the LUT reader and the LUT adjustment read and write.
#pragma once

#include <cstdint>

struct GRAPH_STRUCT;
struct LutInfo;
struct SmbTotalInfo;
struct SmbIdCorrectInfo;

struct SmbCorrectData {
    const uint8_t* idCorrectData;    // option 514
    const uint8_t* calibrationData;  // option 560
    const int32_t* correctModes;     // option 769
};

struct CmStruct {
    // The adjustment record (ADJUST_INFO).
    int32_t brightness;
    int32_t contrast;
    int32_t saturation;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t gamma;          // option 1, or -1 (read as 150)
    int32_t adjustIntent;
    int32_t adjustSwitch;
    GRAPH_STRUCT* graph;
    // The rest of the colour-management record.
    int32_t clearInkOff;
    int32_t dutyFactor;
    SmbCorrectData correctData;
    LutInfo* lut;
    SmbTotalInfo* rates;
    SmbIdCorrectInfo* idCorrection;
};

using ADJUST_INFO = CmStruct;
