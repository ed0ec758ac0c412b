// Tagged colour LUT resources: a directory of four-character tags pointing to blocks, read into
// the RGB-to-ink table (or the grey ramp of the black-only ink set), its gammas, the extended-grey
// table and the graph-adjustment controls.
#pragma once

#include "CmStruct.h"
#include "MemManager.h"
#include "ResManager.h"

#include <cstdint>

constexpr int kLutMaxChannels = 16;
constexpr int kLutMaxGrid = 64;
constexpr int kExGrayMaxPoints = 260;

struct ExGrayInfo {
    int32_t kind;
    int32_t pointCount;
    int32_t valueCount;
    int32_t gamma;
    int32_t valueFormat;
    uint8_t pos[kExGrayMaxPoints];
    int32_t* values;
};

struct GRAPH_STRUCT {
    int32_t density[3];
    int32_t hue[3];
    int32_t chroma;
    uint8_t gammaConvert[256];
    uint8_t* grayNodes;
    int32_t isColor;
};

struct LutInfo {
    int32_t inkCode[kLutMaxChannels];
    int32_t dblGamma[2];
    int32_t channelCount;
    int32_t targetGamma;
    int32_t dimension;
    int32_t gridCount[3];
    uint8_t gridPos[3][kLutMaxGrid];
    uint8_t* nodes;
    int32_t encodeInfo;
    ExGrayInfo* exGray;
    int32_t clearInkOff;
};

// Reads a LUT from `length` bytes of resource data. A tag block or list that reaches past the
// end, a missing gamma or a missing double gamma is refused with 27.
int32_t QRVLUTRead(LutInfo* lut, ADJUST_INFO* adjust, const uint8_t* data, uint32_t length,
    int inkSetCode, MemManageBlock* memory);
LutInfo* QRVLUTCreate(ADJUST_INFO* adjust, int lutResource, int inkSetCode, MemManageBlock* memory,
    ResManageInfo* resources, int32_t* status);
int32_t qrv_rc_ink_code_to_color_code(int32_t code);
// Bytes of the node table of a LUT with these dimensions.
uint64_t QRVLUTNodeBytes(const LutInfo* lut);
