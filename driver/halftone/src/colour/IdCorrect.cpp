// Printer-id correction.
#include "IdCorrect.h"

#include "ByteUtil.h"
#include "QrvStatus.h"
#include "SmbCorrect.h"

#include <cstring>

namespace {

constexpr uint8_t kConfigSignature[4] = {'H', 'L', '<', 'c'};
constexpr uint8_t kRateSignature[8] = {0xA9, 0x81, 0x55, 0x27, 0x40, 0xAA, 0x35, 0x4A};

// A zero-terminated name inside [offset, offset + limit) of the resource; false when it has no
// terminator there.
bool nameAt(const QrvBytes& in, size_t offset, size_t limit, const uint8_t** name, size_t* length)
{
    if (!in.has(offset, 0))
        return false;
    // The range is clamped to the resource, so a limit that runs past its end is no error by
    // itself; the name still has to find its zero before the clamped end.
    size_t end = std::min(in.size, offset + limit);
    for (size_t i = offset; i < end; ++i) {
        if (in.data[i] == 0) {
            *name = in.data + offset;
            *length = i - offset;
            return true;
        }
    }
    return false;
}

// The lengths are compared first, so a name that is merely a prefix of the text, or the reverse,
// does not match. `text` must be zero-terminated.
bool sameText(const uint8_t* name, size_t length, const uint8_t* text)
{
    return std::strlen(reinterpret_cast<const char*>(text)) == length && std::memcmp(name, text, length) == 0;
}

// Selector of the first entry of a version-2 name list whose name is `text`; 254 when none.
bool findSelector(const QrvBytes& in, size_t list, const uint8_t* text, int* selector)
{
    *selector = 254;
    if (!in.has(list, 1))
        return false;
    int count = in.u8(list);
    size_t at = list + 1;
    for (int e = 0; e < count; ++e) {
        if (!in.has(at, 1))
            return false;
        size_t length = in.u8(at);
        // An entry is a length byte, that many name bytes and one selector byte; the extra byte
        // checked here is the selector.
        if (!in.has(at + 1, length + 1))
            return false;
        const uint8_t* name = nullptr;
        size_t nameLength = 0;
        // A name with no zero inside its stated length is passed over like any other mismatch and
        // does not fail the list.
        if (nameAt(in, at + 1, length, &name, &nameLength) && sameText(name, nameLength, text)) {
            *selector = in.u8(at + 1 + length);
            return true;
        }
        at += length + 2;
    }
    // False is kept for a list that runs out of the resource. A name that is absent is a success
    // with 254, which then matches the entries that accept any selector (255) or name 254 itself.
    return true;
}

// Output positions in configuration order: with four or more inks the fourth comes first.
int configurationPosition(int k, int inks)
{
    if (inks < 4)
        return k;
    // For example, with four inks the first configuration item belongs to output 3 and the next
    // three to outputs 0, 1 and 2.
    static constexpr int kOrder[kMaxInks] = {3, 0, 1, 2, 4, 5, 6, 7, 8, 9};
    return kOrder[k];
}

// Finds the entry for this ink set, dot mode and pair of name selectors, then copies the index
// block it points to. QRV_OK with `applies` still false means that the configuration is well
// formed but has no correction for this combination.
int32_t readVersion2(SmbIdCorrectInfo* record, const QrvBytes& in, bool* applies)
{
    if (!in.has(0, 26))
        return QRV_ERR_ID_CONFIG;
    int selector1 = 254, selector2 = 254;
    if (!findSelector(in, in.u32(16), record->idText2, &selector1)
        || !findSelector(in, in.u16(20), record->idText1, &selector2))
        return QRV_ERR_ID_CONFIG;
    size_t list = in.u16(24);
    if (!in.has(list, 1))
        return QRV_ERR_ID_CONFIG;
    int entries = in.u8(list);
    if (!in.has(list + 1, 8 * size_t(entries)))
        return QRV_ERR_ID_CONFIG;
    uint32_t block = 0;
    bool found = false;
    // The first matching entry wins, so a specific entry has to stand before one with 255
    // wildcards. Each takes 8 bytes: ink set, dot mode, two selectors and a 32-bit block offset.
    for (int e = 0; e < entries && !found; ++e) {
        size_t at = list + 1 + 8 * size_t(e);
        int s1 = in.u8(at + 2), s2 = in.u8(at + 3);
        if (in.u8(at) == record->inkSetCode && in.u8(at + 1) == record->dotMode && (s1 == 255 || s1 == selector1)
            && (s2 == 255 || s2 == selector2)) {
            found = true;
            block = in.u32(at + 4);
        }
    }
    // A block offset of zero is an explicit "no correction" entry and is treated like no match.
    if (!found || block == 0)
        return QRV_OK;
    const OutputColorRow* row = QRVGetOutputTable(record->inkSetCode);
    if (!row)
        return QRV_OK;
    // Dot sizes per output: taken from the special table if there is one, else one size in dot
    // mode 1 and three in dot mode 2. Other modes are left uncorrected.
    int sizes[kMaxInks];
    if (const Mode2ColorInfoSpecial* special = QRVGetSpecialColInfo(record->inkSetCode, record->dotMode)) {
        QRVGetSpecialColDotSizeNum(sizes, special);
    } else if (record->dotMode == 1 || record->dotMode == 2) {
        for (int& s : sizes)
            s = record->dotMode == 1 ? 1 : 3;
    } else {
        return QRV_OK;
    }
    if (!in.has(block, 2))
        return QRV_ERR_ID_CONFIG;
    int total = in.u8(block), k = in.u8(block + 1);
    int sum = 0;
    for (int i = 0; i < row->count; ++i) {
        if (sizes[i] > kSmbMaxSizes || sizes[i] < 0)
            return QRV_ERR_ID_CONFIG;
        sum += sizes[i];
    }
    // The block states its own total of sizes, which must agree with the one worked out here, or
    // its bytes would be dealt to the wrong inks. Four inks of three sizes with k = 2 need a total
    // of 12 and 24 index bytes after the two header bytes. k may not pass 4, the number of slots
    // per size.
    if (total != sum || k < 1 || k > 4 || !in.has(block + 2, size_t(sum) * k))
        return QRV_ERR_ID_CONFIG;
    size_t cursor = block + 2;
    for (int c = 0; c < row->count; ++c) {
        // The bytes are read in configuration order but stored by output position, and `sizes` is
        // indexed by output position too, so both uses need the converted number.
        int position = configurationPosition(c, row->count);
        PrtIdOffset& offset = record->prtIdOffset[position];
        offset.sizeCount = sizes[position];
        offset.valueCount = k;
        for (int b = 0; b < offset.sizeCount; ++b)
            for (int q = 0; q < k; ++q)
                offset.index[b][q] = in.u8(cursor++);
    }
    *applies = true;
    return QRV_OK;
}

// Walks a list of typed records, gathering dimensions, mode numbers and a selector, and combines
// them into indices after the last one. Because records of types 2 and 3 are checked against `b`
// and `n`, the type 0 record that sets these must come before them.
int32_t readVersion1(SmbIdCorrectInfo* record, const QrvBytes& in, bool* applies)
{
    if (!in.has(0, 12))
        return QRV_ERR_ID_CONFIG;
    int count = in.u16(10);
    int n = 0, a = 0, b = 0, selector = -1, high = 0;
    bool modeFound = false, modeOff = false, typeThree = false;
    int inks = 0, k = 0;
    uint8_t modes[12][4] = {};
    size_t at = 12;
    for (int r = 0; r < count; ++r) {
        if (!in.has(at, 3))
            return QRV_ERR_ID_CONFIG;
        size_t length = in.u16(at);
        int type = in.u8(at + 2);
        // The length counts the record's own three header bytes. Refusing less than 3 also
        // guarantees that the walk moves forward.
        if (length < 3 || !in.has(at, length))
            return QRV_ERR_ID_CONFIG;
        const uint8_t* p = in.data + at;
        switch (type) {
        case 0:
            if (length != 7 || p[3] != 1)
                return QRV_ERR_ID_CONFIG;
            n = p[4], a = p[5], b = p[6];
            break;
        case 1:
            if (length != 6 || p[3] != 2 || p[4] != 0 || p[5] != 1)
                return QRV_ERR_ID_CONFIG;
            break;
        case 2:
            if (length != size_t(b) + 3)
                return QRV_ERR_ID_CONFIG;
            // The list must be exactly 0, 1, 2 and so on up to b - 1; no other order is accepted.
            for (int j = 0; j < b; ++j) {
                if (p[3 + j] != j)
                    return QRV_ERR_ID_CONFIG;
            }
            break;
        case 3: {
            if (length < 5)
                return QRV_ERR_ID_CONFIG;
            const uint8_t* name = nullptr;
            size_t nameLength = 0;
            // The name and its zero must fit in 15 bytes and inside the record.
            if (!nameAt(in, at + 4, std::min<size_t>(15, length - 4), &name, &nameLength))
                return QRV_ERR_ID_CONFIG;
            size_t cursor = 4 + nameLength + 1;
            if (cursor + 2 > length)
                return QRV_ERR_ID_CONFIG;
            // An empty name fits every printer text. A record for another ink set or name is
            // skipped without error, and if several fit, the last one replaces the earlier values.
            if (p[3] != record->inkSetCode || (nameLength && !sameText(name, nameLength, record->idText1)))
                break;
            int c = p[cursor], kk = p[cursor + 1];
            cursor += 2;
            // `modes` has 12 rows of 4, which bounds both counts. Each item takes kk + 1 bytes,
            // the first of which is not used, so three items with kk = 2 need 9 bytes after the
            // counts.
            if (c > 12 || c > n || kk < 1 || kk > 4 || cursor + size_t(c) * (kk + 1) > length)
                return QRV_ERR_ID_CONFIG;
            for (int e = 0; e < c; ++e) {
                for (int q = 0; q < kk; ++q) {
                    modes[e][q] = p[cursor + 1 + q];
                    if (modes[e][q] > 11)
                        return QRV_ERR_ID_CONFIG;
                }
                cursor += kk + 1;
            }
            inks = c, k = kk, typeThree = true;
            break;
        }
        // Pairs of a zero-terminated name and one byte. The first pair named like `idText2`
        // supplies the byte: 255 switches the correction off, otherwise the low four bits are the
        // selector and the high four the row used in dot mode 1. The byte 0x21 gives selector 1
        // and row 2.
        case 4: {
            if (length < 5)
                return QRV_ERR_ID_CONFIG;
            int names = in.u16(at + 3);
            if (names < 1)
                return QRV_ERR_ID_CONFIG;
            size_t cursor = 5;
            for (int e = 0; e < names; ++e) {
                const uint8_t* name = nullptr;
                size_t nameLength = 0;
                if (cursor >= length || !nameAt(in, at + cursor, length - cursor, &name, &nameLength)
                    || cursor + nameLength + 2 > length)
                    return QRV_ERR_ID_CONFIG;
                uint8_t byte = p[cursor + nameLength + 1];
                if (!modeFound && sameText(name, nameLength, record->idText2)) {
                    modeFound = true;
                    modeOff = byte == 255;
                    selector = byte & 15;
                    high = byte >> 4;
                }
                cursor += nameLength + 2;
            }
            // Unlike version 2, where an unlisted name becomes 254, a name not found by the end of
            // this record fails the configuration.
            if (!modeFound)
                return QRV_ERR_ID_CONFIG;
            // Returns at once with `applies` false; later records are not checked.
            if (modeOff)
                return QRV_OK;
            if (selector > 6)
                return QRV_ERR_ID_CONFIG;
            break;
        }
        // An end record must be the last one counted, but a list without it is accepted.
        case 255:
            if (r != count - 1)
                return QRV_ERR_ID_CONFIG;
            break;
        // Unknown types are stepped over by their length.
        default:
            break;
        }
        at += length;
    }
    // The selector is checked against `a` only here, since the record that sets `a` may follow the
    // one that sets the selector.
    if (!modeFound || n < 1 || n > 12 || a < 1 || a > 6 || b < 1 || b > 6 || selector < 0 || selector >= a)
        return QRV_ERR_ID_CONFIG;
    if (!typeThree)
        return QRV_OK;
    // Dot mode 1 has one size and reads the single row `high`, which must therefore exist. Other
    // modes use all b rows and ignore `high`.
    if (record->dotMode == 1 && high >= b)
        return QRV_ERR_ID_CONFIG;
    for (int e = 0; e < inks && e < kMaxInks; ++e) {
        PrtIdOffset& offset = record->prtIdOffset[e];
        offset.valueCount = k;
        offset.sizeCount = record->dotMode == 1 ? 1 : b;
        for (int row = 0; row < b; ++row) {
            int source = record->dotMode == 1 ? high : row;
            if (row >= offset.sizeCount)
                break;
            // The id values are laid out as b rows of a selectors of n values. With n = 4, a = 3,
            // selector 1, row 2 and mode number 2 the index is 2 + (2 * 3 + 1) * 4 = 30. Slots
            // from k on get 255, which the correction skips.
            for (int q = 0; q < 4; ++q)
                offset.index[row][q] = q < k ? modes[e][q] + (source * a + selector) * n : 255;
        }
    }
    *applies = true;
    return QRV_OK;
}

} // namespace

int32_t QRVIdReadConfig(SmbIdCorrectInfo* record, const uint8_t* data, uint32_t length, bool* applies)
{
    *applies = false;
    // Clears the whole table first, so an output the configuration does not reach has no sizes and
    // only unused slots.
    for (PrtIdOffset& offset : record->prtIdOffset) {
        offset.sizeCount = 0;
        offset.valueCount = 0;
        for (auto& row : offset.index)
            for (int32_t& index : row)
                index = 255;
    }
    QrvBytes in{data, length};
    if (!in.has(0, 10) || std::memcmp(data, kConfigSignature, 4) != 0)
        return QRV_ERR_ID_CONFIG;
    switch (in.u16(8)) {
    case 1:
        return readVersion1(record, in, applies);
    case 2:
        return readVersion2(record, in, applies);
    default:
        return QRV_ERR_ID_CONFIG;
    }
}

// Must run after QRVIdReadConfig, because the size counts stored there decide how many curves are
// read for each output.
int32_t QRVIdReadRateTable(SmbIdCorrectInfo* record, const uint8_t* data, uint32_t length, const QrvColorInfo* colors)
{
    QrvBytes in{data, length};
    if (!in.has(0, 32) || std::memcmp(data, kRateSignature, 8) != 0 || in.u16(8) != 1 || in.u16(14) != 1
        || in.u16(16) != 2)
        return QRV_ERR_ID_RATE;
    const int entries = in.u8(18), sizes = in.u8(19), format = in.u8(20);
    // An entry is a 16-bit ink code and one 16-bit curve offset per size, so three sizes make 8
    // bytes.
    const size_t entrySize = 2 + 2 * size_t(sizes);
    if (sizes > kSmbMaxSizes || format > 1 || !in.has(32, entries * entrySize))
        return QRV_ERR_ID_RATE;
    record->rateData.format = format;
    int32_t codes[256];
    for (int e = 0; e < entries; ++e)
        codes[e] = in.u16(32 + e * entrySize);
    int32_t index[kMaxInks];
    QRVOutputColorIdexArray(index, colors, codes, entries);
    for (int i = 0; i < QRVOutputColorNum(colors) && i < kMaxInks; ++i) {
        const int n = record->prtIdOffset[i].sizeCount;
        if (n > sizes)
            return QRV_ERR_ID_RATE;
        // Format 1 packs four numbers per size, two points of a line, one after another from the
        // start of the ink's rate area. The correction reads them back with the same 4 * k stride,
        // so the two must change together.
        int32_t* area = &record->rateData.rate[i][0][0];
        for (int k = 0; k < n; ++k) {
            // An ink the table does not list gets the neutral rate 128, which the correction turns
            // into 128 * 256 + 32768 = 65536, a factor of one.
            if (index[i] < 0) {
                if (format == 0) {
                    for (int v = 0; v < 256; ++v)
                        record->rateData.rate[i][k][v] = 128;
                } else {
                    // Both points have the rate 128, so the line is flat; their positions 1 and 2
                    // differ to keep the later division valid.
                    area[4 * k + 0] = 1, area[4 * k + 1] = 128, area[4 * k + 2] = 2, area[4 * k + 3] = 128;
                }
                continue;
            }
            size_t offset = in.u16(32 + index[i] * entrySize + 2 + 2 * k);
            if (format == 0) {
                if (!in.has(offset, 512))
                    return QRV_ERR_ID_RATE;
                for (int v = 0; v < 256; ++v)
                    record->rateData.rate[i][k][v] = in.u16(offset + 2 * v);
            } else {
                if (!in.has(offset, 8))
                    return QRV_ERR_ID_RATE;
                for (int q = 0; q < 4; ++q)
                    area[4 * k + q] = in.u16(offset + 2 * q);
                // The difference of these two positions is the divisor when the line is evaluated.
                if (area[4 * k] == area[4 * k + 2])
                    return QRV_ERR_ID_RATE;
            }
        }
    }
    return QRV_OK;
}

// Reads the configuration, then the rate curves, averages the printer's id values for each ink and
// dot size into a factor, and remaps the ink's level map with it. `*result` is null on success
// when there is nothing to correct: key -1, a configuration that does not apply, or id values that
// are all zero.
int32_t qrv_smb_id_correction(SmbTotalInfo* total, SmbIdCorrectInfo** result, int32_t key, const uint8_t* idData,
    const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode, MemManageBlock* memory,
    ResManageInfo* resources, int levels)
{
    if (!result)
        return QRV_ERR_BAD_OBJECT;
    *result = nullptr;
    if (key == -1)
        return QRV_OK;
    if (!total || !colors || !mode || !mode->idText1 || !mode->idText2 || !memory || !resources)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    auto* record = QRVMemNew<SmbIdCorrectInfo>(memory, &status);
    if (!record)
        return status;
    if (mode->idText2[0] == 0)
        return QRV_ERR_INIT_ARGUMENT;
    // Copies a fixed 15 bytes whatever the text length, so both source buffers must be readable
    // that far.
    std::memcpy(record->idText2, mode->idText2, 15);
    std::memcpy(record->idText1, mode->idText1, 15);
    record->inkSetCode = mode->inkSetCode;
    record->dotMode = mode->dotMode;
    record->fractionBits = 8;
    for (int32_t& code : record->inkCodes)
        code = kInkCodeNone;

    bool applies = false;
    status = QRVReadResource(resources, kIdConfigResource, [&](const uint8_t* data, uint32_t length) {
        return QRVIdReadConfig(record, data, length, &applies);
    });
    if (status != QRV_OK)
        return status;
    if (!applies)
        return QRVMemFree(memory, record);

    int32_t duty[kMaxInks];
    if (QRVGetMultiDuty(duty, dutyList) == -1)
        return QRV_ERR_INIT_ARGUMENT;
    status = QRVReadResource(resources, key, [&](const uint8_t* data, uint32_t length) {
        return QRVIdReadRateTable(record, data, length, colors);
    });
    if (status != QRV_OK)
        return status;

    // Without id values the caller still gets the record with its index and rate tables, but the
    // level maps stay as they are.
    if (!idData) {
        *result = record;
        return QRV_OK;
    }
    if (idData[1] < 2)
        return QRV_ERR_INIT_ARGUMENT;
    // The stored count is one more than the number of values, which start at byte 3: a count byte
    // of 5 means four values, in bytes 3 to 6.
    record->idCount = idData[1] - 1;
    bool anyValue = false;
    for (int i = 0; i < record->idCount; ++i) {
        record->idValue[i] = idData[3 + i];
        anyValue |= record->idValue[i] != 0;
    }
    if (!anyValue)
        return QRVMemFree(memory, record);

    // Positions are worked out for every ink before QRVSmbApplyPositions runs for the first, so a
    // bad index or rate on a later ink returns before any positions are applied.
    bool marked[kMaxInks] = {};
    for (int i = 0; i < total->inkCount && i < kMaxInks; ++i) {
        if (total->ink[i].colorCode == kInkCodeNone)
            continue;
        const SmbBasicInfo& table = total->table[total->ink[i].tableIndex];
        const PrtIdOffset& offset = record->prtIdOffset[i];
        uint32_t factor[kSmbMaxSizes] = {};
        for (int k = 0; k < table.sizeCount; ++k) {
            // The configuration has to cover every dot size of the ink's table.
            if (k >= offset.sizeCount)
                return QRV_ERR_ID_RATE;
            int32_t sum = 0, m = 0;
            for (int q = 0; q < offset.valueCount && q < 4; ++q) {
                int32_t index = offset.index[k][q];
                if (index == 255)
                    continue;
                if (index >= record->idCount)
                    return QRV_ERR_ID_RATE;
                sum += record->idValue[index];
                ++m;
            }
            // Mean rounded to nearest: values 3 and 4 give (7 + 1) / 2 = 4. With no slot in use it
            // is 0. The values are bytes, so the mean stays within the 256 entries of a rate row.
            int32_t average = m ? (sum + m / 2) / m : 0;
            int32_t f;
            if (record->rateData.format == 0) {
                // Factors are fixed point with 65536 as one. A rate counts 1/256 steps above one
                // half, so 0 gives 0.5 and 128 gives 1.
                f = record->rateData.rate[i][k][average] * 256 + 32768;
                if (f < 0)
                    return QRV_ERR_ID_RATE;
            } else {
                const int32_t* p = &record->rateData.rate[i][0][0] + 4 * k;
                // Evaluates the line through the two points, also beyond them. Points (10, 100)
                // and (20, 140) with an average of 15 give 58368 + 5 * 10240 / 10 = 63488, the
                // same as a rate of 120.
                f = p[1] * 256 + 32768 + ((average - p[0]) * (p[3] * 256 - p[1] * 256)) / (p[2] - p[0]);
                // The limits are the factors of rates 0 and 255, since 255 * 256 + 32768 = 98048.
                f = std::clamp(f, 32768, 98048);
            }
            factor[k] = static_cast<uint32_t>(f);
        }
        const uint32_t d = static_cast<uint32_t>(duty[i]);
        // `search` is the weighted ink amount of an entry as it stands, `target` the amount with
        // factor and duty applied. They share one scale: a factor of 65536 with a duty of 1024
        // makes both equal, as (65536 * 1024) >> 10 is 65536 again.
        auto search = [&](int32_t e) {
            uint32_t s = 0;
            for (int k = 0; k < table.sizeCount; ++k)
                s += ((QRVSmbRateAt(table, e, k, levels) * 65536u) >> 8) * static_cast<uint32_t>(table.dotWeight[k]);
            return s;
        };
        auto target = [&](int32_t e) {
            uint32_t s = 0;
            for (int k = 0; k < table.sizeCount; ++k)
                s += ((QRVSmbRateAt(table, e, k, levels) * ((factor[k] * d) >> 10)) >> 8)
                    * static_cast<uint32_t>(table.dotWeight[k]);
            return s;
        };
        QRVSmbRemapPositions(total->ink[i].levelMap, search, target, record->positions[i]);
        record->inkCodes[i] = total->ink[i].colorCode;
        marked[i] = true;
    }
    // Inks without a colour code were skipped above and keep their maps.
    for (int i = 0; i < kMaxInks; ++i) {
        if (marked[i])
            QRVSmbApplyPositions(total->ink[i].levelMap, record->positions[i]);
    }
    *result = record;
    return QRV_OK;
}

const PrtIdOffset* qrv_get_prt_id_offset(const SmbIdCorrectInfo* record, int ink)
{
    if (!record || ink < 0 || ink >= kMaxInks)
        return nullptr;
    return &record->prtIdOffset[ink];
}

const RateData* qrv_get_rate_data(const SmbIdCorrectInfo* record)
{
    return record ? &record->rateData : nullptr;
}

// Calibration takes precedence: once it has been applied, or has failed, the id correction is not
// run and `*idCorrection` is not written, so the caller must set it beforehand.
int32_t QRVCmCorrectSMB(SmbTotalInfo* total, SmbIdCorrectInfo** idCorrection, int32_t key, const uint8_t* idData,
    const uint8_t* calibration, const int32_t* dutyList, const QrvColorInfo* colors, const IdCorrectModeInfo* mode,
    MemManageBlock* memory, ResManageInfo* resources)
{
    int32_t applied = 0;
    int32_t code = qrv_smb_calibration(total, &applied, calibration, colors, memory);
    if (code != QRV_OK || applied)
        return code;
    return qrv_smb_id_correction(total, idCorrection, key, idData, dutyList, colors, mode, memory, resources,
        kSmbLevels);
}
