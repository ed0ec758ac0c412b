// Printer-id correction: the printer's own correction values (option 514) turned, through the
// configuration resource 991 and a rate-table resource, into a factor per ink and dot size that
// rewrites the inks' level maps. The record is kept for the table blob.
#pragma once

#include "MemManager.h"
#include "OutputColor.h"
#include "ResManager.h"
#include "SmbInfo.h"

#include <cstdint>

constexpr int kIdConfigResource = 991;
constexpr int kIdMaxValues = 254;

struct IdCorrectModeInfo {
    const uint8_t* idText1;
    const uint8_t* idText2;
    int32_t inkSetCode;
    int32_t dotMode;
};

struct PrtIdOffset {
    int32_t sizeCount;
    int32_t valueCount;
    int32_t index[kSmbMaxSizes][4];
};

struct RateData {
    int32_t format;
    int32_t rate[kMaxInks][kSmbMaxSizes][256];
};

struct SmbIdCorrectInfo {
    uint8_t idText2[16];
    uint8_t idText1[16];
    int32_t inkSetCode;
    int32_t dotMode;
    int32_t idCount;
    int32_t idValue[kIdMaxValues];
    PrtIdOffset prtIdOffset[kMaxInks];
    RateData rateData;
    // Work areas of the remap.
    int32_t fractionBits;
    int32_t inkCodes[kMaxInks];
    int32_t positions[kMaxInks][256];
    int32_t copy[256];
};

// Reads the configuration resource into the record's per-ink offsets: 0 with *applies set, or 29.
int32_t QRVIdReadConfig(SmbIdCorrectInfo* record, const uint8_t* data, uint32_t length, bool* applies);
// Reads the rate-table resource for the ink set: 0 or 30.
int32_t QRVIdReadRateTable(SmbIdCorrectInfo* record, const uint8_t* data, uint32_t length, const QrvColorInfo* colors);

int32_t qrv_smb_id_correction(SmbTotalInfo* total, SmbIdCorrectInfo** result, int32_t key, const uint8_t* idData,
    const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode, MemManageBlock* memory,
    ResManageInfo* resources, int levels);
const PrtIdOffset* qrv_get_prt_id_offset(const SmbIdCorrectInfo* record, int ink);
const RateData* qrv_get_rate_data(const SmbIdCorrectInfo* record);

int32_t QRVCmCorrectSMB(SmbTotalInfo* total, SmbIdCorrectInfo** idCorrection, int32_t key, const uint8_t* idData,
    const uint8_t* calibration, const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode,
    MemManageBlock* memory, ResManageInfo* resources);
