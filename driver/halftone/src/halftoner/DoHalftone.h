// The halftone driver: per band it rebuilds every ink's tone table from the dot-size level
// tables and the band's modify data, places each ink's dither phase, runs the ink's algorithm
// (dither or error diffusion), repairs the partly covered first and last output bytes and hands
// the band's dot counts to the counter.
#pragma once

#include "DitherMatrix.h"
#include "DotCount.h"
#include "ErrorDiffusion.h"
#include "PrintMode.h"
#include "SmlTable.h"

#include <halftone/Stipplex.h>

#include <cstdint>

using COLOR_ALGO_TYPE = uint32_t;

struct NORMAL_HT_STRUCT {
    SML_TABLE* sml;
    uint32_t tone[10][256][6];
    // The modify rows each ink's tone table was last built from, while toneBuilt says so: bands
    // whose rows are the same keep the table.
    int32_t toneModify[10][256];
    bool toneBuilt[10];
    DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* matrices;
    NML_HT_KINDS_INFO* algorithms;
    COLOR_ALGO_TYPE algorithm[10];
};

struct DO_HALFTONE_STRUCT {
    SML_CORRECT_INFO* correction;
    int32_t dotMode;
    NORMAL_HT_STRUCT* normal;
};

// Per-ink algorithms of a halftone method and ink count: 0, or 6 when the pair has none.
int32_t QRVGetColorAlgo(uint32_t method, int inkCount, COLOR_ALGO_TYPE* algorithm);

DO_HALFTONE_STRUCT* QRVInitDoHt(const HT_INFO* ht, const HtResNo* numbers, const SmbTotalInfo* rates,
    const BrsParam* brs, int inkCount, const int32_t* inkCodes, ED_PARAM_NO edNumber, MemManageBlock* memory,
    ResManageInfo* resources, int32_t* status);
// With a converter and its line, the first ink is diffused by its grey kernel, which converts the
// line on the way (see QRVChangeCmykHead).
int32_t QRVDoHalftone(uint8_t** output, DO_HALFTONE_STRUCT* driver, MPS_RAND_STRUCT* rand, INK_INFO* ink,
    DOT_COUNT_INFO* counter, unsigned long stride, int bitOffset, int pixels, int x, int lines, int y,
    COLOR_CHANGE_STRUCT* converter = nullptr, ChangeLine* line = nullptr);
// Whether the first ink is diffused at one bit a dot by a set with a grey kernel.
bool QRVHasGreyKernel(const DO_HALFTONE_STRUCT* driver);
int32_t QRVPageEndDoHt(DO_HALFTONE_STRUCT* driver, int inkCount);
const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG* QRVGetDitherMatrix(const DO_HALFTONE_STRUCT* driver);
