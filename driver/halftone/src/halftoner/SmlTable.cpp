// Dot-size level tables and modify data.
#include "SmlTable.h"

#include "QrvStatus.h"

#include <cstring>

uint32_t QRVSmlEntryNumbers(const SmbTotalInfo* rates, int inkCount, int32_t* inkEntry, int32_t* numbers)
{
    uint32_t count = 0;
    for (int i = 0; i < inkCount && i < 10; ++i) {
        const int32_t k = rates->ink[i].tableIndex;
        uint32_t e = 0;
        while (e < count && numbers[e] != k)
            ++e;
        if (e == count)
            numbers[count++] = k;
        inkEntry[i] = static_cast<int32_t>(e);
    }
    return count;
}

SML_TABLE* QRVSetSmlTable(const SmbTotalInfo* rates, int dotMode, MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!rates || !memory || (dotMode != 1 && dotMode != 2) || rates->inkCount > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* table = QRVMemNew<SML_TABLE>(memory, status);
    if (!table)
        return nullptr;
    if (rates->inkCount <= 0) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    int32_t numbers[10];
    const uint32_t count = QRVSmlEntryNumbers(rates, rates->inkCount, table->inkEntry, numbers);
    table->entryCount = count;
    for (uint32_t e = 0; e < count; ++e) {
        const int32_t k = numbers[e];
        if (k < 0 || k > 9 || !rates->table[k].rates) {
            *status = QRV_ERR_BAD_OBJECT;
            return nullptr;
        }
        const SmbBasicInfo& source = rates->table[k];
        SmlEntry& entry = table->entries[e];
        std::memcpy(entry.rows, source.rates, sizeof entry.rows);
        const uint32_t full = static_cast<uint32_t>(source.maxValue);
        if (full != kFullDot && full != 0) {
            for (auto& row : entry.rows)
                for (uint32_t& value : row)
                    value = (value * kFullDot + full / 2) / full;
        }
        const int sizes = source.sizeCount;
        if (dotMode == 2) {
            for (auto& row : entry.rows)
                for (int j = (sizes > 6 ? 6 : sizes) - 1; j >= 1; --j)
                    row[j - 1] += row[j];
        }
        entry.sizeCount = sizes;
    }
    *status = QRV_OK;
    return table;
}

SML_CORRECT_INFO* QRVSetSmlCorrectInfo(const SmbTotalInfo* rates, const BrsParam* brs, MemManageBlock* memory,
    int32_t* status)
{
    if (!status)
        return nullptr;
    if (!rates || !brs || !memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* record = QRVMemNew<SML_CORRECT_INFO>(memory, status);
    if (!record)
        return nullptr;
    const int inks = rates->inkCount;
    if (inks < 1 || inks > 10) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* data = QRVMemNew<BrsInfData>(memory, status);
    if (!data)
        return nullptr;
    for (int i = 0; i < inks; ++i) {
        data->baseCurves[i] = QRVMemNew<int32_t>(memory, status, 256);
        if (!data->baseCurves[i])
            return nullptr;
        std::memcpy(data->baseCurves[i], rates->ink[i].levelMap, 256 * sizeof(int32_t));
        data->inkCodes[i] = rates->ink[i].colorCode;
    }
    data->results = QRVMemNew<uint32_t*>(memory, status, static_cast<uint64_t>(inks));
    if (!data->results)
        return nullptr;
    data->callback = reinterpret_cast<BrsCallback>(brs->callback);
    data->user = brs->context;
    data->inkCount = inks;
    record->brs = data;
    *status = QRV_OK;
    return record;
}

int32_t QRVGetBrsModifyData(BrsInfData* brs, ModifyData* modify, int y)
{
    if (!brs || !modify)
        return 0;
    auto copyBase = [&] {
        for (int i = 0; i < brs->inkCount; ++i)
            std::memcpy((*modify)[i], brs->baseCurves[i], 256 * sizeof(int32_t));
    };
    if (!brs->callback) {
        copyBase();
        return 0;
    }
    if (!brs->results)
        return 1;
    BrsRequest request{};
    if (!brs->firstCallDone) {
        request.inkCount = brs->inkCount;
        request.inkCodes = brs->inkCodes;
        brs->firstCallDone = 1;
    }
    request.linePair = y & ~1;
    request.results = brs->results;
    if (brs->callback(brs->user, &request, request.linePair, brs->results) != 0)
        return 1;
    if (!brs->results[0]) {
        copyBase();
        return 0;
    }
    for (int i = 0; i < brs->inkCount; ++i) {
        const uint32_t* answer = brs->results[i];
        const int32_t* base = brs->baseCurves[i];
        for (int j = 0; j < 256; ++j) {
            // An ink the host leaves out keeps its base curve.
            const uint32_t b = answer ? answer[j] : static_cast<uint32_t>(j) << 4;
            if (b >= 0xff0) {
                (*modify)[i][j] = base[255];
                continue;
            }
            const uint32_t n = b / 16, f = (b % 16) * 16;
            const uint32_t lo = static_cast<uint32_t>(base[n]), hi = static_cast<uint32_t>(base[n + 1]);
            (*modify)[i][j] = static_cast<int32_t>(lo + ((hi - lo) * f) / 256);
        }
    }
    return 0;
}
