// Corrections of the inks' level maps: per-ink duty limits and the calibration record. The rate
// tables never change; each correction rewrites where an input level lands on the ink's rates.
// The level-map remap here is shared with the printer-id correction.
#pragma once

#include "MemManager.h"
#include "OutputColor.h"
#include "SmbInfo.h"

#include <cstdint>
#include <functional>

struct SmbCorrectData;

constexpr int32_t kDutyUnchanged = 1024;
constexpr int32_t kDutyMax = 8192;

// Rate of dot size `size` of `table` at level-map value E, for a table of `levels` rows.
uint32_t QRVSmbRateAt(const SmbBasicInfo& table, int32_t levelValue, int size, int levels);
// New positions (1/256 of a level-map entry) of the 256 levels: where the search amount reaches
// each level's target amount.
void QRVSmbRemapPositions(const int32_t* levelMap, const std::function<uint32_t(int32_t)>& search,
    const std::function<uint32_t(int32_t)>& target, int32_t* positions);
// Rewrites a level map from positions on it.
void QRVSmbApplyPositions(int32_t* levelMap, const int32_t* positions);

// Ten duty values from an option-769 list: min(count, 10), -1 for a value outside 1..8192.
int32_t QRVGetMultiDuty(int32_t* duty, const int32_t* list);
int32_t QRVMultiDutyFactor(SmbTotalInfo* total, const SmbCorrectData* correct, int levels, MemManageBlock* memory);
// Sets *applied to 1 whenever a record is given, also when it fails its header checks.
int32_t qrv_smb_calibration(SmbTotalInfo* total, int32_t* applied, const uint8_t* record, const QrvColorInfo* colors,
    MemManageBlock* memory);
