// The converter's 3D LUT: the resource LUT regridded onto a fixed grid of 64 (or 32) nodes per
// axis by tetrahedral interpolation in the linear scale of the LUT's double gamma, packed into
// 32-bit words per node, with the pre-table that turns an input value into a node coordinate.
#pragma once

#include "LutInfo.h"
#include "MemManager.h"

#include <cstdint>

struct HT_LUT_STRUCT_TAG {
    int32_t pre_table[256];
    uint32_t* rebuild_lut;
    uint32_t* rebuild_lut_words;
};

struct GRID_POS_STRUCT {
    int32_t node;
    int32_t frac;  // 0..128
};

void set_regrid_pos64(int32_t* destination);
void set_regrid_pos32(int32_t* destination);
// 0, or 1 for a grid size other than 32 and 64 (nothing written).
int32_t QRVGetLut3dGrid(int32_t* destination, int gridSize);
// Entry x: the 8.8 node coordinate of input value x on the `count` positions (0 first, 255 last).
int32_t QRVGetPreTable(int32_t* preTable, const int32_t* positions, int count);
// Words per node for a LUT of `channels` channels.
int QRVLut3dWords(int channels);
int32_t QRVSetLut3d(HT_LUT_STRUCT_TAG* lut3d, const LutInfo* lut, int inkCount, const int32_t* inkCodes,
    int gridSize, MemManageBlock* memory);
