// Duty limits, calibration and the level-map remap.
#include "SmbCorrect.h"

#include "ByteUtil.h"
#include "CmStruct.h"
#include "LutInfo.h"
#include "QrvStatus.h"

#include <cstring>

namespace {

// Rewrites an ink's 256-entry level map so that its levels land elsewhere on rate tables that are
// only read. The duty path searches the current map for the place where each scaled amount is
// reached, then interpolates the map there. The calibration path takes such places directly from a
// record. Both interpolate from a copy of the old map and build on what it already holds, so the
// order of corrections matters.
constexpr int kCalibrationMaxInks = 12;

struct DutyWork {
    int32_t duty[kMaxInks];
    int32_t codes[kMaxInks];
    int32_t positions[kMaxInks][kSmbLevels];
    int32_t copy[kSmbLevels];
};

struct CalibrationWork {
    int32_t fractionBits;
    int32_t codes[kCalibrationMaxInks];
    int32_t tables[kMaxInks][kSmbLevels];
    int32_t copy[kSmbLevels];
};

// Counts significant bits: 255 gives 8, 256 gives 9, 0 gives 0.
int bitsOf(int value)
{
    int bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

} // namespace

// Splits a 16-bit level value into a row and a fraction. With 256 levels q is 8, so 0x1280 is row
// 18 plus 128/256. A value past the table, or a negative one, takes the last row. More than 65536
// levels would make q negative.
uint32_t QRVSmbRateAt(const SmbBasicInfo& table, int32_t levelValue, int size, int levels)
{
    const int q = 16 - bitsOf(levels - 1);
    uint32_t e = static_cast<uint32_t>(levelValue);
    int64_t row = e >> q;
    uint32_t fraction = e & ((1u << q) - 1);
    if (row >= levels) {
        row = levels - 1;
        fraction = 0;
    }
    uint32_t here = table.rates[row][size];
    if (row >= levels - 1 || fraction == 0)
        return here;
    // The cast makes a falling step negative: from 300 to 200 at half way gives 300 - 50 = 250.
    int32_t step = static_cast<int32_t>(table.rates[row + 1][size] - here);
    return static_cast<uint32_t>(static_cast<int32_t>(here) + step * static_cast<int32_t>(fraction) / (1 << q));
}

void QRVSmbRemapPositions(const int32_t* map, const std::function<uint32_t(int32_t)>& search,
    const std::function<uint32_t(int32_t)>& target, int32_t* positions)
{
    // The cursor h stays where the previous level left it, so rising targets need about one pass
    // over the map. The search expects amounts that do not fall along the map.
    int h = 0;
    uint32_t w = search(map[0]);
    uint32_t v = search(map[1]);
    for (int level = 0; level < kSmbLevels; ++level) {
        uint32_t t = target(map[level]);
        if (t < w) {
            while (h > 0 && t < w) {
                uint32_t lower = search(map[h - 1]);
                --h;
                v = w;
                w = lower;
            }
            if (t < w) {
                positions[level] = 0;
                continue;
            }
        } else if (v < t) {
            w = v;
            bool top = false;
            for (;;) {
                // The target exceeds the amount at entry 255, so the level is pinned to the last
                // entry.
                if (h >= 254) {
                    top = true;
                    break;
                }
                v = search(map[h + 2]);
                ++h;
                if (v >= t)
                    break;
                w = v;
            }
            if (top) {
                positions[level] = 255 * 256;
                w = v = search(map[255]);
                continue;
            }
        }
        // Past this test t lies above w and not above v, so the divisor d cannot be zero.
        if (t == w) {
            positions[level] = h * 256;
            continue;
        }
        uint32_t d = v - w;
        uint32_t offset;
        // Up to 0xff8000 the rounded product fits in 32 bits; above it the divisor is scaled down
        // instead. With w = 1000, v = 1400 and t = 1100 the offset is (25600 + 200) / 400 = 64, a
        // quarter step.
        if (d > 0xff8000u)
            offset = ((t - w) + (d >> 8) / 2) / (d >> 8);
        else
            offset = ((t - w) * 256 + d / 2) / d;
        positions[level] = h * 256 + static_cast<int32_t>(offset);
    }
}

// The copy is needed because later levels may still read entries already rewritten. The unsigned
// step expects a map that does not fall. Position 16 * 256 + 64 between 4096 and 4352 gives 4160.
void QRVSmbApplyPositions(int32_t* map, const int32_t* positions)
{
    int32_t old[kSmbLevels];
    std::memcpy(old, map, sizeof(old));
    for (int level = 0; level < kSmbLevels; ++level) {
        uint32_t p = static_cast<uint32_t>(positions[level]);
        uint32_t k = std::min<uint32_t>(p >> 8, 255);
        if (k < 255) {
            uint32_t step = static_cast<uint32_t>(old[k + 1] - old[k]) * (p & 255);
            map[level] = static_cast<int32_t>(static_cast<uint32_t>(old[k]) + (step >> 8));
        } else {
            map[level] = old[255];
        }
    }
}

int32_t QRVGetMultiDuty(int32_t* duty, const int32_t* list)
{
    if (!duty)
        return -1;
    // A null list returns 0 and a negative count is returned as it is; both leave all factors at
    // 1024, which is a factor of one.
    if (!list || list[0] < 0) {
        for (int i = 0; i < kMaxInks; ++i)
            duty[i] = kDutyUnchanged;
        return list ? list[0] : 0;
    }
    int count = std::min(list[0], kMaxInks);
    for (int i = 0; i < count; ++i) {
        duty[i] = list[1 + i];
        if (duty[i] < 1 || duty[i] > kDutyMax)
            return -1;
    }
    for (int i = count; i < kMaxInks; ++i)
        duty[i] = kDutyUnchanged;
    return count;
}

int32_t QRVMultiDutyFactor(SmbTotalInfo* total, const SmbCorrectData* correct, int levels, MemManageBlock* memory)
{
    if (!total || !correct || !memory)
        return QRV_ERR_BAD_OBJECT;
    const int32_t* modes = correct->correctModes;
    if (!modes)
        return QRV_OK;
    int32_t status = QRV_OK;
    auto* work = QRVMemNew<DutyWork>(memory, &status);
    if (!work)
        return status;
    int32_t count = modes[0];
    int32_t code = QRV_OK;
    if (count == -1) {
        code = QRV_ERR_INIT_ARGUMENT;
    } else if (count > 0) {
        int n = std::min(count, kMaxInks);
        for (int i = 0; i < kMaxInks; ++i)
            work->duty[i] = kDutyUnchanged;
        for (int i = 0; i < n && code == QRV_OK; ++i) {
            work->duty[i] = modes[1 + i];
            if (work->duty[i] < 1 || work->duty[i] > kDutyMax)
                code = QRV_ERR_INIT_ARGUMENT;
        }
        // The cut to the inks present comes after the range check, so a bad value for an absent
        // ink still fails the call.
        n = std::min(n, total->inkCount);
        for (int i = 0; i < n && code == QRV_OK; ++i) {
            const SmbBasicInfo& table = total->table[total->ink[i].tableIndex];
            const uint32_t d = static_cast<uint32_t>(work->duty[i]);
            // The mask keeps the 22 bits that survive the 32-bit product and shift in target at a
            // duty of 1024, so search and target then agree exactly. A duty of 512 looks for the
            // place with half the amount.
            auto search = [&](int32_t e) {
                uint32_t sum = 0;
                for (int s = 0; s < table.sizeCount; ++s)
                    sum += (QRVSmbRateAt(table, e, s, levels) & 0x3fffff) * static_cast<uint32_t>(table.dotWeight[s]);
                return sum;
            };
            auto target = [&](int32_t e) {
                uint32_t sum = 0;
                for (int s = 0; s < table.sizeCount; ++s)
                    sum += ((QRVSmbRateAt(table, e, s, levels) * d) >> 10) * static_cast<uint32_t>(table.dotWeight[s]);
                return sum;
            };
            QRVSmbRemapPositions(total->ink[i].levelMap, search, target, work->positions[i]);
        }
        for (int i = 0; i < n && code == QRV_OK; ++i) {
            if (total->ink[i].colorCode != kInkCodeNone)
                QRVSmbApplyPositions(total->ink[i].levelMap, work->positions[i]);
        }
    }
    int32_t released = QRVMemFree(memory, work);
    return code != QRV_OK ? code : released;
}

int32_t qrv_smb_calibration(SmbTotalInfo* total, int32_t* applied, const uint8_t* record, const QrvColorInfo* colors,
    MemManageBlock* memory)
{
    if (!record)
        return QRV_OK;
    if (!total || !applied || !colors || !memory)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    auto* work = QRVMemNew<CalibrationWork>(memory, &status);
    if (!work)
        return status;
    work->fractionBits = 4;
    int32_t size = qrv_le_to_int32(record);
    int32_t inks = qrv_le_to_int32(record + 24);
    // The ink limit is tested before the multiplication, so it cannot overflow. The 128 bytes
    // reach the end of a full directory, 32 + 12 * 8; four inks need 2176. The caller must supply
    // as many readable bytes as the record states.
    bool valid = qrv_le_to_int32(record + 8) == 400 && qrv_le_to_int32(record + 16) == 256 && inks >= 1
        && inks <= kCalibrationMaxInks && size >= inks * 512 + 128 && qrv_le_to_int32(record + 20) == 12;
    int32_t offsets[kCalibrationMaxInks] = {};
    for (int e = 0; valid && e < inks; ++e) {
        offsets[e] = qrv_le_to_int32(record + 32 + 8 * e);
        work->codes[e] = qrv_rc_ink_code_to_color_code(qrv_le_to_int32(record + 32 + 8 * e + 4));
        // Every table must lie inside the record's own size.
        if (offsets[e] < 0 || int64_t(offsets[e]) + 512 > size)
            valid = false;
    }
    if (valid) {
        int32_t index[kMaxInks];
        QRVOutputColorIdexArray(index, colors, work->codes, inks);
        for (int i = 0; i < total->inkCount && i < kMaxInks; ++i) {
            if (total->ink[i].colorCode == kInkCodeNone || index[i] < 0)
                continue;
            const uint8_t* table = record + offsets[index[i]];
            int32_t* map = total->ink[i].levelMap;
            std::memcpy(work->copy, map, sizeof(work->copy));
            for (int j = 0; j < kSmbLevels; ++j) {
                uint32_t e = qrv_read_le_16bit(table + 2 * j);
                // The low four bits are sixteenths, scaled to 1/256 below. The value 0x0128 means
                // entry 18 plus a half: between 4608 and 4864 it gives 4736.
                uint32_t k = std::min<uint32_t>(e >> 4, 255);
                if (k < 255) {
                    uint32_t step = static_cast<uint32_t>(work->copy[k + 1] - work->copy[k]) * ((e & 15) << 4);
                    map[j] = static_cast<int32_t>(static_cast<uint32_t>(work->copy[k]) + (step >> 8));
                } else {
                    map[j] = work->copy[255];
                }
            }
        }
    }
    *applied = 1;
    return QRVMemFree(memory, work);
}
