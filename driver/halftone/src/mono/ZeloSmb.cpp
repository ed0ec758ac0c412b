// The monochrome-photo path's dot-size rates.
#include "ZeloSmb.h"

#include "QrvStatus.h"
#include "SmbCorrect.h"
#include "SmlTable.h"

#include <cstring>

namespace {

// Loads dot-size rates into tables with one row per level and one column per dot size, corrects
// them, and copies them into the entries of a ZELO_SML_TABLE. The resource reader is shared and
// reaches this path's own row handling through a list of callbacks. Creation allocates the rows
// before it reads, since the body reader refuses a table without them. Correction and the final
// copy then work on those filled rows.
constexpr int kZeloMaxLevels = 512;

uint32_t readValue(const uint8_t* p, int bytes)
{
    return bytes == 2 ? qrv_read_le_16bit(p) : p[0];
}

uint32_t rowSum(const SmbRateRow& row, int sizes)
{
    uint32_t sum = 0;
    for (int j = 0; j < sizes; ++j)
        sum += row[j];
    return sum;
}

} // namespace

// Returns 0 on success and 1 on refusal; fewer than one level is a success that reads nothing. The
// layout of the first table holds for all of them. Tables are checked one at a time, so a refusal
// can leave earlier ones filled.
int zelo_read_dot_rate_body(SmbTotalInfo* total, SmbRcRdInfo* info, int levels)
{
    if (!total || !info)
        return 1;
    // More levels than the 511-row arrays hold cannot be kept.
    if (levels > kZeloMaxLevels)
        return 1;
    if (levels < 1)
        return 0;
    // With 512 levels the last one is dropped to fit the row arrays.
    const uint64_t rows = levels == kZeloMaxLevels ? kZeloRateRows : static_cast<uint64_t>(levels);
    const int32_t layout = info[0].layout;
    for (int t = 0; t < total->tableCount; ++t) {
        const SmbRcRdInfo& body = info[t];
        SmbBasicInfo& table = total->table[t];
        const int bytes = body.bytesPerValue;
        if (!body.data || (layout != 0 && layout != 1) || (bytes != 1 && bytes != 2) || !table.rates
            || table.sizeCount < 1 || table.sizeCount > kSmbMaxSizes)
            return 1;
        const uint64_t n = static_cast<uint64_t>(table.sizeCount);
        if (layout == 1) {
            // Layout 1 stores size after size, `levels` values apart, and the last size needs just
            // the rows that are kept. With 3 sizes, 512 levels and 2 bytes that is (2 * 512 + 511)
            // * 2 = 3070 bytes.
            if (((n - 1) * levels + rows) * bytes > body.available)
                return 1;
            for (uint64_t j = 0; j < n; ++j)
                for (uint64_t r = 0; r < rows; ++r)
                    table.rates[r][j] = readValue(body.data + (j * levels + r) * bytes, bytes);
        } else {
            if (rows * n * bytes > body.available)
                return 1;
            for (uint64_t r = 0; r < rows; ++r)
                for (uint64_t j = 0; j < n; ++j)
                    table.rates[r][j] = readValue(body.data + (r * n + j) * bytes, bytes);
        }
    }
    return 0;
}

// Fills one column from values `step` bytes apart. Rows beyond the array are not stored, yet the
// returned cursor moves past all `count` values so that the next read starts in the right place.
// No length is passed, so the caller must know the data is there.
const uint8_t* zelo_smb_v5_get_dot_rate(SmbRateRow* rates, const uint8_t* cursor, int count, int column, int step)
{
    for (int i = 0; i < count && i < kZeloRateRows; ++i)
        rates[i][column] = qrv_read_le_16bit(cursor + i * step);
    return cursor + count * step;
}

// Spreads 256 rows over 511 in place: row r moves to 2r and the row between two neighbours gets
// their average.
int zelo_expand_dot_rate(SmbTotalInfo* total)
{
    for (int t = 0; t < total->tableCount; ++t) {
        SmbBasicInfo& table = total->table[t];
        const int s = table.sizeCount;
        if (s <= 0 || !table.rates)
            continue;
        SmbRateRow* rows = table.rates;
        for (int j = 0; j < s; ++j)
            rows[510][j] = rows[255][j];
        // Going down is what makes this work in place: the rows written so far start at 2r + 2,
        // above the rows r and r + 1 that are still to be read.
        for (int r = 254; r >= 0; --r) {
            SmbRateRow average{};
            for (int j = 0; j < s; ++j)
                average[j] = (rows[r + 1][j] + rows[r][j]) >> 1;
            // A fall by an odd step would leave the odd row one below its upper neighbour's sum.
            const bool copy = rowSum(rows[r], s) == rowSum(average, s) + 1;
            // With one size, 10 followed by 9 averages to 9, one below 10, so the row between
            // repeats 10.
            for (int j = 0; j < s; ++j) {
                rows[2 * r + 1][j] = copy ? rows[r][j] : average[j];
                rows[2 * r][j] = rows[r][j];
            }
        }
    }
    return 0;
}

// Fills its slot in the callback list with a plain refusal, the same 1 the body reader returns.
int zelo_smb_v2_param_read(SmbTotalInfo*, SmbRcRdInfo*, const QrvBytes&, int (*)(SmbTotalInfo*, SmbRcRdInfo*, int))
{
    return 1;
}

const FuncList* QRVZeloSmbFuncList()
{
    static constexpr FuncList kMono = {zelo_read_dot_rate_body, zelo_smb_v5_get_dot_rate, zelo_expand_dot_rate,
        zelo_smb_v2_param_read};
    return &kMono;
}

int32_t QRVZeloSMBCreate(SmbTotalInfo* rates, int smbResource, const QrvColorInfo* colors, uint32_t dotMode,
    MemManageBlock* memory, ResManageInfo* resources)
{
    if (!rates || !colors || !memory || !resources)
        return QRV_ERR_BAD_OBJECT;
    if (int32_t status = qrv_alloc_dot_rate(rates->table, kZeloRateRows, memory); status != QRV_OK)
        return status;
    return QRVReadResource(resources, smbResource, [&](const uint8_t* data, uint32_t length) {
        int32_t code = qrv_read_smb_resource(rates, data, length, colors, QRVZeloSmbFuncList());
        // Here 0 means failure, the opposite of the callbacks above.
        if (code == QRV_OK && qrv_trans_dotrate(rates, dotMode, kZeloRateRows) == 0)
            code = QRV_ERR_SMB_RESOURCE;
        return code;
    });
}

// Calibration goes first, and once it has been applied the ID correction is skipped, so the two
// are not stacked.
int32_t QRVZeloCmCorrectSMB(SmbTotalInfo* total, SmbIdCorrectInfo** idCorrection, int32_t key, const uint8_t* idData,
    const uint8_t* calibration, const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode,
    MemManageBlock* memory, ResManageInfo* resources)
{
    int32_t applied = 0;
    const int32_t code = qrv_smb_calibration(total, &applied, calibration, colors, memory);
    if (code != QRV_OK || applied)
        return code;
    return qrv_smb_id_correction(total, idCorrection, key, idData, dutyList, colors, mode, memory, resources,
        kZeloRateRows);
}

// Inks refer to entries through inkEntry, and numbers names the source table of each entry. A null
// return goes with an error in *status, except when status itself is null.
ZELO_SML_TABLE* QRVZeloSetSmlTable(const SmbTotalInfo* rates, const HT_INFO* ht, int inkCount, MemManageBlock* memory,
    int32_t* status)
{
    if (!status)
        return nullptr;
    if (!rates || !ht || !memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* table = QRVMemNew<ZELO_SML_TABLE>(memory, status);
    if (!table)
        return nullptr;
    if (inkCount <= 0 || inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    int32_t numbers[10];
    const uint32_t count = QRVSmlEntryNumbers(rates, inkCount, table->inkEntry, numbers);
    table->entryCount = count;
    for (uint32_t e = 0; e < count; ++e) {
        const int32_t k = numbers[e];
        if (k < 0 || k > 9 || !rates->table[k].rates) {
            *status = QRV_ERR_BAD_OBJECT;
            return nullptr;
        }
        const SmbBasicInfo& source = rates->table[k];
        ZeloSmlEntry& entry = table->entries[e];
        const int sizes = source.sizeCount < 0 ? 0 : (source.sizeCount > 6 ? 6 : source.sizeCount);
        for (int r = 0; r < kZeloRateRows; ++r)
            for (int j = 0; j < sizes; ++j)
                entry.rows[r][j] = source.rates[r][j];
        const uint32_t full = static_cast<uint32_t>(source.maxValue);
        // Brings the rates to a full scale of 4080, rounding to nearest: with a maximum of 4095,
        // 2000 becomes 1993. A maximum of 0 is left alone because it cannot be divided by.
        if (full != 4080 && full != 0) {
            for (auto& row : entry.rows)
                for (uint32_t& value : row)
                    value = (full / 2 + value * 4080) / full;
        }
        entry.sizeCount = sizes;
    }
    return table;
}
