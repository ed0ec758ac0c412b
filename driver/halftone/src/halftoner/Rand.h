// The halftoner's noise generator: a 128-bit shift register seeded with a fixed value and put
// back to it at every page end, so equal pages give equal dots.
#pragma once

#include "MemManager.h"

#include <cstdint>

struct MPS_RAND_STRUCT {
    uint32_t w0, w1, w2, w3;
};

MPS_RAND_STRUCT* QRVInitRand(MemManageBlock* memory, int32_t* status);
void QRVSetRandSeed(MPS_RAND_STRUCT* rand);
uint32_t QRVGetRandUint32(MPS_RAND_STRUCT* rand);
// One step forced into 0x01000000..0xff000000 by repeating v = v * 17 - 1.
uint32_t QRVGetHtStartRand(MPS_RAND_STRUCT* rand);
