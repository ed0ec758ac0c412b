// Dot counters per output ink and dot size, read by the host as dot counts and ink weight; each
// read returns the totals since the previous one and clears them.
#pragma once

#include "MemManager.h"
#include "SmbInfo.h"

#include <cstdint>

using BandCounters = uint32_t[10][7];

struct DotCountPair {
    uint32_t units;
    uint32_t millions;
};

struct DOT_COUNT_INFO {
    uint32_t weights[10][6];
    DotCountPair counts[10][6];
    int32_t sizeCount[10];
};

DOT_COUNT_INFO* QRVInitDotCount(const SmbTotalInfo* rates, int inkCount, MemManageBlock* memory, int32_t* status);
int32_t QRVDotCountAdd(DOT_COUNT_INFO* info, const BandCounters* band);
// 0, or 24 when an ink's weight does not fit 32 bits (that ink reads 0xffffffff).
int32_t QRVGetInkWeight(DOT_COUNT_INFO* info, int inkCount, int scale, uint32_t* out);
// Three values per ink; 0, 25 on overflow, 32 for a null record or output.
int32_t QRVGetDotCount(DOT_COUNT_INFO* info, int inkCount, int scale, uint32_t* out);
