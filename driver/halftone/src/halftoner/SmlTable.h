// Dot-size level tables: the dot-size rates turned into rows on the 4080 scale (cumulative in
// two-bit mode), and the per-band modify data that pick, per tone level, a fractional row of
// them, from the host's tone-modification callback or the inks' base curves.
#pragma once

#include "MemManager.h"
#include "SmbInfo.h"

#include <halftone/Stipplex.h>

#include <cstdint>

constexpr uint32_t kFullDot = 4080;

using ToneRow = uint32_t[6];

struct SmlEntry {
    uint32_t rows[256][6];
    int32_t sizeCount;
};

struct SML_TABLE {
    uint32_t entryCount;
    SmlEntry entries[10];
    int32_t inkEntry[10];
};

// The request the tone-modification callback receives.
struct BrsRequest {
    int32_t inkCount;
    const int32_t* inkCodes;
    int32_t linePair;
    uint32_t** results;
};

using BrsCallback = int (*)(void* user, BrsRequest* request, int linePair, uint32_t** results);

struct BrsInfData {
    BrsCallback callback;
    void* user;
    int32_t firstCallDone;
    int32_t* baseCurves[10];
    int32_t inkCodes[10];
    int32_t inkCount;
    uint32_t** results;
};

using ModifyData = int32_t[10][256];

struct SML_CORRECT_INFO {
    ModifyData modify;
    BrsInfData* brs;
};

// The distinct rate tables the inks use, in order of first use, and each ink's entry among them;
// returns their count.
uint32_t QRVSmlEntryNumbers(const SmbTotalInfo* rates, int inkCount, int32_t* inkEntry, int32_t* numbers);

SML_TABLE* QRVSetSmlTable(const SmbTotalInfo* rates, int dotMode, MemManageBlock* memory, int32_t* status);
SML_CORRECT_INFO* QRVSetSmlCorrectInfo(const SmbTotalInfo* rates, const BrsParam* brs, MemManageBlock* memory,
    int32_t* status);
// 0, or 1 when the callback fails or its results array is missing.
int32_t QRVGetBrsModifyData(BrsInfData* brs, ModifyData* modify, int y);
