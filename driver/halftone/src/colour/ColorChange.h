// The RGB and grey to ink converter: resamples each band line pair horizontally, looks every
// colour up in the regridded 64-node LUT with noise choosing between neighbouring nodes, and
// writes the ink line buffers with an edge bit per pixel pair.
#pragma once

#include "ClearInk.h"
#include "InkInfo.h"
#include "Lut3d.h"
#include "LutInfo.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "Rand.h"

#include <halftone/Stipplex.h>

#include <cstdint>

struct H_CONV_STRUCT_TAG {
    int32_t type;
    uint32_t read_pattern;
    uint32_t step_pattern;
    uint32_t pattern_length;
};

struct COLOR_CHANGE_STRUCT;

// Returns the bytes each source line advances.
using PixFunc = int (*)(uint32_t* result, const uint8_t** planes, int type, int inkCount,
    const HT_LUT_STRUCT_TAG* lut, uint32_t noise);
using LineFunc = void (*)(INK_INFO* ink, uint32_t* noise, const uint8_t** planes, const COLOR_CHANGE_STRUCT* converter,
    int begin, int end);

struct COLOR_CHANGE_FUNC_STRUCT_TAG {
    PixFunc pix_func;
    LineFunc line_func;
};

struct COLOR_CHANGE_STRUCT {
    COLOR_CHANGE_FUNC_STRUCT_TAG func;
    H_CONV_STRUCT_TAG h_conv;
    HT_LUT_STRUCT_TAG lut;
    CLEAR_INK_INFO* clear_info;
    // Grey input: the grey diagonal's value of every grey at every even noise offset, row
    // offset / 2 of 256 bytes; null where the offsets could leave the diagonal.
    uint8_t* grey_rows;
};

int32_t QRVIsInkDirect(uint32_t inputKind);
int32_t QRVIsInputMono(uint32_t inputKind);
int32_t QRVIsInputRgb(uint32_t inputKind);

int32_t QRVSetHConvInfo(H_CONV_STRUCT_TAG* record, int32_t type);
COLOR_CHANGE_STRUCT* QRVInitCmyk(const HT_INFO* ht, const LutInfo* lut, const LutInfo* lut2,
    const QrvColorInfo* colors, int32_t secondLut, int inkCount, const int32_t* inkCodes, MemManageBlock* memory,
    int32_t* status);
// input: source line 0, source line 1 (read with two lines), and with two colour infos the
// attribute planes of both lines.
int32_t QRVChangeCmyk(INK_INFO* ink, COLOR_CHANGE_STRUCT* converter, const uint8_t* const* input,
    MPS_RAND_STRUCT* rand, int width, int start, int lines);
const uint32_t* QRVGetRebuildLutCore(const COLOR_CHANGE_STRUCT* converter);

// The per-line kernel of an ink count, expanding or reducing; null when the count has none.
LineFunc QRVGetLineFunc(int inkCount, bool reduce);
