// The colour-path halftoner: per band, colour change into the ink line buffers, halftoning of
// every ink by dither or error diffusion, then text enhancement; dot counters accumulate until
// the host reads them.
#pragma once

#include "DoHalftone.h"
#include "InkInfo.h"
#include "LutInfo.h"
#include "OutputColor.h"
#include "Rand.h"
#include "TextEnhance.h"

#include <halftone/Stipplex.h>

struct COLOR_CHANGE_STRUCT;

struct HT_STRUCT {
    INK_INFO* ink;
    MPS_RAND_STRUCT* rand;
    COLOR_CHANGE_STRUCT* converter;
    DO_HALFTONE_STRUCT* driver;
    uint32_t lineCapacity;
    TEXT_ENHANCE_INFO* textEnhance;
    DOT_COUNT_INFO* dotCount;
    // One ink from grey diffused at one bit a dot: each band's line is converted and diffused in
    // one pass rather than through the ink line.
    bool greyRoad;
};

// The band's line pointers for one or two lines: 0, or 11 for a missing pointer or another count.
int32_t QRVCheckBandLines(const uint8_t* const* input, uint8_t* const* output, unsigned lines);

HT_STRUCT* QRVHtInit(MemManageBlock* memory, ResManageInfo* resources, const HtResNo* numbers, const HT_INFO* ht,
    const LutInfo* lut, const LutInfo* lut2, int secondLut, SmbTotalInfo* rates, const BrsParam* brs,
    const QrvColorInfo* colors, int32_t* status);
int32_t QRVHalftone(HT_STRUCT* halftoner, const uint8_t* const* input, uint8_t** output, unsigned long stride,
    int bitOffset, unsigned pixels, unsigned x, unsigned lines, unsigned y);
int32_t QRVHalftonePageEnd(HT_STRUCT* halftoner);
int32_t QRVHalftoneGIW(HT_STRUCT* halftoner, uint32_t* out, int scale);
int32_t QRVHalftoneGDC(HT_STRUCT* halftoner, uint32_t* out, int scale);
const uint32_t* QRVGetRebuildLut(const HT_STRUCT* halftoner);
const DO_HALFTONE_STRUCT* QRVGetHtStruct(const HT_STRUCT* halftoner);
