// Dot-size rates of the monochrome-photo path: the same SMB resources as the colour path, kept
// with 511 levels so the 16-bit tone values resolve in steps of 128, and the dot-size table the
// mono halftone driver reads.
#pragma once

#include "IdCorrect.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "ResManager.h"
#include "SmbInfo.h"

#include <halftone/Stipplex.h>

#include <cstdint>

constexpr int kZeloRateRows = 511;

struct ZeloSmlEntry {
    uint32_t rows[kZeloRateRows][6];
    int32_t sizeCount;
};

struct ZELO_SML_TABLE {
    uint32_t entryCount;
    ZeloSmlEntry entries[10];
    int32_t inkEntry[10];
};

int zelo_read_dot_rate_body(SmbTotalInfo* total, SmbRcRdInfo* info, int levels);
const uint8_t* zelo_smb_v5_get_dot_rate(SmbRateRow* rates, const uint8_t* cursor, int count, int column, int step);
int zelo_expand_dot_rate(SmbTotalInfo* total);
int zelo_smb_v2_param_read(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& resource,
    int (*bodyReader)(SmbTotalInfo*, SmbRcRdInfo*, int));
const FuncList* QRVZeloSmbFuncList();

int32_t QRVZeloSMBCreate(SmbTotalInfo* rates, int smbResource, const QrvColorInfo* colors, uint32_t dotMode,
    MemManageBlock* memory, ResManageInfo* resources);
int32_t QRVZeloCmCorrectSMB(SmbTotalInfo* total, SmbIdCorrectInfo** idCorrection, int32_t key, const uint8_t* idData,
    const uint8_t* calibration, const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode,
    MemManageBlock* memory, ResManageInfo* resources);
ZELO_SML_TABLE* QRVZeloSetSmlTable(const SmbTotalInfo* rates, const HT_INFO* ht, int inkCount, MemManageBlock* memory,
    int32_t* status);
