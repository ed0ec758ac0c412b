// Ink line buffers: one band's ink values between colour change and halftoning, one 32-bit word
// per block of two columns on two lines, with an edge bit per block telling whether the block
// holds four values or one flat value.
#pragma once

#include "MemManager.h"

#include <cstdint>

struct INK_INFO {
    uint32_t* lines;
    int32_t stride;      // words per ink line
    uint32_t* edges;
    int32_t inkCount;
    int32_t outOrder[10];
};

INK_INFO* QRVInitInkInfo(unsigned lineCapacity, int inkCount, MemManageBlock* memory, int32_t* status);
int32_t QRVSetOutInkOrder(INK_INFO* info, const int* order);
int32_t QRVGetOutInkOrder(const INK_INFO* info, int position);
uint32_t* QRVGetInkBuffer(INK_INFO* info, int buffer);
uint32_t* QRVGetEdgeBuffer(INK_INFO* info);
void QRVSetInkInfoEdge(INK_INFO* info, int from, int to);
int32_t QRVSetInk1Pix(INK_INFO* info, const uint32_t* values, int column);
int32_t QRVSetDummy(INK_INFO* info, int column);
int32_t QRVCheckInkInfo(const INK_INFO* info);
int32_t QRVGetInkNum(const INK_INFO* info);
uint32_t QRVGetEdgeUnitLeftVal(const INK_INFO* info, int column);
