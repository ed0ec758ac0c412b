// Dot-size-rate (SMB) tables: for every output ink a level map and a rate table giving, for each
// of 256 input levels, the share of each dot size, with a weight per dot size.
#pragma once

#include "ByteUtil.h"
#include "MemManager.h"
#include "OutputColor.h"
#include "ResManager.h"

#include <cstdint>

constexpr int kSmbLevels = 256;
constexpr int kSmbMaxSizes = 6;
constexpr int kSmbMaxTables = 10;

using SmbRateRow = uint32_t[kSmbMaxSizes];

struct SmbInkInfo {
    int32_t colorCode;
    int32_t tableIndex;
    int32_t levelMap[kSmbLevels];
};

struct SmbBasicInfo {
    int32_t maxValue;
    int32_t sizeCount;
    SmbRateRow* rates;
    int32_t dotWeight[kSmbMaxSizes];
};

struct SmbTotalInfo {
    int32_t tableCount;
    int32_t inkCount;
    int32_t rateMode;
    SmbInkInfo ink[kMaxInks];
    SmbBasicInfo table[kSmbMaxTables];
};

struct SmbRcRdInfo {
    int32_t layout;         // 0 interleaved, 1 planar
    int32_t bytesPerValue;  // 1 or 2
    const uint8_t* data;    // the table's body
    uint64_t available;     // bytes from data to the end of the resource
};

// The reader functions handed to the parser; the monochrome-photo path brings its own.
struct FuncList {
    int (*bodyReader)(SmbTotalInfo* total, SmbRcRdInfo* info, int levels);
    const uint8_t* (*v5RateReader)(SmbRateRow* rates, const uint8_t* cursor, int count, int column, int step);
    int (*postProcess)(SmbTotalInfo* total);
    int (*v2ParamReader)(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& resource,
        int (*bodyReader)(SmbTotalInfo*, SmbRcRdInfo*, int));
};

int read_dot_rate_body(SmbTotalInfo* total, SmbRcRdInfo* info, int levels);
const uint8_t* smb_v5_get_dot_rate(SmbRateRow* rates, const uint8_t* cursor, int count, int column, int step);
int smb_v2_param_read(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& resource,
    int (*bodyReader)(SmbTotalInfo*, SmbRcRdInfo*, int));
// Parses `length` bytes of an SMB resource into tables whose rate rows already exist: 0 or 28.
int32_t qrv_read_smb_resource(SmbTotalInfo* total, const uint8_t* data, uint32_t length,
    const QrvColorInfo* colors, const FuncList* funcs);
int32_t qrv_alloc_dot_rate(SmbBasicInfo* first, int rows, MemManageBlock* memory);
int qrv_trans_dotrate(SmbTotalInfo* total, uint32_t dotMode, int rows);
SmbTotalInfo* QRVSMBCreate(int smbResource, const QrvColorInfo* colors, uint32_t dotMode,
    MemManageBlock* memory, ResManageInfo* resources, int32_t* status);
// The colour path's reader functions.
const FuncList* QRVColorSmbFuncList();
