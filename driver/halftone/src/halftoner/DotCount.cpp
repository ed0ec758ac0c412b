// Dot counting and ink weight.
#include "DotCount.h"

#include "QrvStatus.h"

namespace {

constexpr uint32_t kMillion = 1000000;

uint32_t power10(int e)
{
    uint32_t v = 1;
    while (e-- > 0)
        v *= 10;
    return v;
}

// Total millions * 10^6 + units, divided by 10^scale and rounded half up; false on overflow.
bool scaled(uint64_t millions, uint64_t units, int scale, uint32_t* result)
{
    // Each million is worth 10^(6 - scale) in the result, so only the units need rounding: at
    // scale 3, 2 millions and 1500 units give 2 * 1000 + (1500 + 500) / 1000 = 2002.
    if (scale <= 6) {
        const uint64_t d1 = power10(scale), d2 = power10(6 - scale);
        const uint64_t value = millions * d2 + (units + d1 / 2) / d1;
        if (value > 0xffffffffull) {
            *result = 0xffffffffu;
            return false;
        }
        *result = static_cast<uint32_t>(value);
        return true;
    }
    // Beyond scale 6 the units no longer enter the result: at scale 8, 250 millions give (250 +
    // 50) / 100 = 3.
    const uint64_t d = power10(scale - 6);
    *result = static_cast<uint32_t>((millions + d / 2) / d);
    return true;
}

} // namespace

DOT_COUNT_INFO* QRVInitDotCount(const SmbTotalInfo* rates, int inkCount, MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!rates || !memory || inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* info = QRVMemNew<DOT_COUNT_INFO>(memory, status);
    if (!info)
        return nullptr;
    for (int i = 0; i < inkCount; ++i) {
        const int k = rates->ink[i].tableIndex;
        if (k < 0 || k >= kSmbMaxTables) {
            *status = QRV_ERR_BAD_OBJECT;
            return nullptr;
        }
        int sizes = rates->table[k].sizeCount;
        sizes = sizes < 0 ? 0 : (sizes > 6 ? 6 : sizes);
        // The division by ten drops the fraction: 127 becomes 12, and 9 becomes 0, which
        // QRVGetInkWeight takes as the end of the ink's sizes.
        for (int j = 0; j < sizes; ++j)
            info->weights[i][j] = static_cast<uint32_t>(rates->table[k].dotWeight[j]) / 10;
        info->sizeCount[i] = sizes;
    }
    *status = QRV_OK;
    return info;
}

int32_t QRVDotCountAdd(DOT_COUNT_INFO* info, const BandCounters* band)
{
    if (!info || !band)
        return QRV_ERR_BAD_OBJECT;
    for (int i = 0; i < 10; ++i) {
        for (int s = 1; s <= 6; ++s) {
            DotCountPair& c = info->counts[i][s - 1];
            // Added in 64 bits, as the sum can pass 2^32. With 999999 units held, 5000002 more
            // give 6000001, kept as 6 millions and 1 unit.
            const uint64_t units = uint64_t(c.units) + (*band)[i][s];
            if (units > kMillion) {
                c.millions += static_cast<uint32_t>(units / kMillion);
                c.units = static_cast<uint32_t>(units % kMillion);
            } else {
                c.units = static_cast<uint32_t>(units);
            }
        }
    }
    return QRV_OK;
}

// Sums weight times count over an ink's sizes. It clears the same pairs that QRVGetDotCount reads,
// so after either call the other finds only what later bands have added for those inks.
int32_t QRVGetInkWeight(DOT_COUNT_INFO* info, int inkCount, int scale, uint32_t* out)
{
    if (!info || !out)
        return QRV_ERR_BAD_OBJECT;
    bool overflow = false;
    for (int i = 0; i < inkCount && i < 10; ++i) {
        // Sums kept in 64 bits, so an overflow is seen rather than wrapped.
        uint64_t units = 0, millions = 0;
        for (int j = 0; j < 6 && info->weights[i][j] != 0; ++j) {
            units += uint64_t(info->weights[i][j]) * info->counts[i][j].units;
            millions += uint64_t(info->weights[i][j]) * info->counts[i][j].millions;
        }
        // The carry must come before the scaling, as scales above 6 look at the millions alone.
        millions += units / kMillion;
        units %= kMillion;
        if (!scaled(millions, units, scale, &out[i]))
            overflow = true;
        for (auto& c : info->counts[i])
            c = {};
    }
    return overflow ? QRV_ERR_INK_WEIGHT_OVERFLOW : QRV_OK;
}

int32_t QRVGetDotCount(DOT_COUNT_INFO* info, int inkCount, int scale, uint32_t* out)
{
    if (!info || !out)
        return QRV_ERR_BAD_OBJECT;
    bool overflow = false;
    for (int i = 0; i < inkCount && i < 10; ++i) {
        // A size the ink lacks reads 0, so each ink keeps its three places whatever its sizeCount
        // is; out needs 3 * inkCount entries, at most 30.
        for (int j = 0; j < 3; ++j) {
            uint32_t value = 0;
            if (j < info->sizeCount[i]) {
                const DotCountPair& c = info->counts[i][j];
                if (!scaled(c.millions, scale <= 6 ? c.units : 0, scale, &value))
                    overflow = true;
            }
            out[3 * i + j] = value;
        }
        // Cleared after an overflow too, so the next read starts from zero either way.
        for (auto& c : info->counts[i])
            c = {};
    }
    return overflow ? QRV_ERR_DOT_COUNT_OVERFLOW : QRV_OK;
}
