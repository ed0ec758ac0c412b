// Reader of dot-size-rate (SMB) resources, versions 2 to 5.
#include "SmbInfo.h"

#include "LutInfo.h"
#include "QrvStatus.h"

#include <cstring>

namespace {

// Compared with bytes 4 to 7 of a resource; the version number is read from byte 8, right after
// it.
constexpr uint8_t kSmbSignature[4] = {0xFB, 0x69, 0xF7, 0xDC};

// Widths other than 2 read one byte, so read_dot_rate_body admits only widths of 1 and 2 before it
// calls this.
uint32_t readValue(const uint8_t* p, int bytes)
{
    return bytes == 2 ? qrv_read_le_16bit(p) : p[0];
}

// Puts the tables into a known state before a version's reader runs, since those readers fill in
// only what their format carries. The rates pointers are left alone because qrv_alloc_dot_rate has
// already set them and the readers write through them.
void resetTables(SmbTotalInfo* total, const QrvColorInfo* colors)
{
    for (SmbInkInfo& ink : total->ink) {
        // The identity map at 256 steps per level, so level 3 maps to 768. It stays in force for
        // every ink that gets no map of its own; only version 5 can replace it.
        for (int level = 0; level < kSmbLevels; ++level)
            ink.levelMap[level] = level * 256;
        ink.colorCode = kInkCodeNone;
        ink.tableIndex = 0;
    }
    for (SmbBasicInfo& table : total->table)
        std::memset(table.dotWeight, 0, sizeof(table.dotWeight));
    total->inkCount = QRVOutputColorNum(colors);
    total->rateMode = 0;
    total->tableCount = 0;
    for (int i = 0; i < total->inkCount && i < kMaxInks; ++i) {
        total->ink[i].colorCode = QRVOutputColorCode(colors, i);
        total->ink[i].tableIndex = 0;
    }
}

// Gives the full-scale value of a table. With a shift of 8, kind 1 gives (256 << 8) - 1 = 65535
// and kind 0 gives 255 << 8 = 65280. Other kinds are refused and leave the output untouched.
int32_t maximumOf(uint32_t kind, uint32_t shift, int32_t* maximum)
{
    // At the largest shift, 15, the result is still below 2^23, so the cast to int32_t cannot
    // overflow.
    if (shift > 15)
        return QRV_ERR_SMB_RESOURCE;
    if (kind == 1)
        *maximum = static_cast<int32_t>((256u << shift) - 1);
    else if (kind == 0)
        *maximum = static_cast<int32_t>(255u << shift);
    else
        return QRV_ERR_SMB_RESOURCE;
    return QRV_OK;
}

// One table serves all inks, which works without touching them because resetTables has set every
// tableIndex to 0. The rates start at byte 32 and the dot weights come after them.
int32_t readVersion3(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& in, const FuncList* funcs)
{
    if (!in.has(0, 32))
        return QRV_ERR_SMB_RESOURCE;
    uint32_t n = in.u16(16), levels = in.u16(18), bitsPer = in.u16(20);
    if (n < 1 || n > kSmbMaxSizes || (bitsPer != 8 && bitsPer != 16))
        return QRV_ERR_SMB_RESOURCE;
    SmbBasicInfo& table = total->table[0];
    if (maximumOf(in.u16(24), in.u16(22), &table.maxValue) != QRV_OK)
        return QRV_ERR_SMB_RESOURCE;
    total->tableCount = 1;
    table.sizeCount = static_cast<int32_t>(n);
    uint32_t bytes = bitsPer / 8;
    // The weights follow the whole body and four more bytes. Three sizes, 256 levels and one byte
    // per value put them at 32 + 768 + 4 = 804, then 806 and 808.
    uint64_t weights = 32 + uint64_t(n) * levels * bytes + 4;
    if (!in.has(weights, 2 * n))
        return QRV_ERR_SMB_RESOURCE;
    for (uint32_t k = 0; k < n; ++k)
        table.dotWeight[k] = in.u16(weights + 2 * k);
    info[0] = {0, static_cast<int32_t>(bytes), in.data + 32, in.size - 32};
    return funcs->bodyReader(total, info, static_cast<int>(levels)) == 0 ? QRV_OK : QRV_ERR_SMB_RESOURCE;
}

// Each ink names the offset of a block that holds its size count, weights and rates. Blocks are
// opened in ink order and given consecutive table numbers, and inks naming the same offset share
// one table. The rates themselves are read at the end, in a single bodyReader call over all opened
// blocks.
int32_t readVersion4(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& in, const QrvColorInfo* colors,
    const FuncList* funcs)
{
    if (!in.has(0, 48))
        return QRV_ERR_SMB_RESOURCE;
    uint32_t levels = in.u16(18), bitsPer = in.u16(20), shift = in.u16(22), kind = in.u16(24);
    uint32_t tables = in.u16(32), inks = in.u16(34);
    if ((bitsPer != 8 && bitsPer != 16) || kind > 1 || tables > kSmbMaxTables || inks > kMaxInks)
        return QRV_ERR_SMB_RESOURCE;
    int32_t maximum = 0;
    if (maximumOf(kind, shift, &maximum) != QRV_OK || !in.has(48, 8 * inks))
        return QRV_ERR_SMB_RESOURCE;
    int32_t codes[kMaxInks];
    int32_t blocks[kMaxInks];
    for (uint32_t e = 0; e < inks; ++e) {
        codes[e] = qrv_rc_ink_code_to_color_code(in.u8(48 + 8 * e));
        // An entry takes eight bytes: the ink code, then the block offset directly behind it,
        // hence the unaligned read at + 1.
        blocks[e] = in.i32(48 + 8 * e + 1);
    }
    int32_t index[kMaxInks];
    QRVOutputColorIdexArray(index, colors, codes, static_cast<int>(inks));
    int opened = 0;
    for (int i = 0; i < total->inkCount; ++i) {
        // The index selects an entry of blocks, so an output ink without an entry in the resource
        // fails the whole read.
        if (index[i] < 0)
            return QRV_ERR_SMB_RESOURCE;
        int32_t block = blocks[index[i]];
        int shared = -1;
        // If inks 0 and 2 both name offset 400, ink 2 takes over ink 0's table number and no
        // second table is opened.
        for (int earlier = 0; earlier < i; ++earlier) {
            if (blocks[index[earlier]] == block)
                shared = total->ink[earlier].tableIndex;
        }
        if (shared >= 0) {
            total->ink[i].tableIndex = shared;
            continue;
        }
        // The limit is tested before table[opened] and info[opened] are written. The 96 bytes
        // cover the block's header with its weights, the last of which ends at byte 54 when there
        // are six sizes.
        if (opened == kSmbMaxTables || block < 0 || !in.has(static_cast<uint32_t>(block), 96))
            return QRV_ERR_SMB_RESOURCE;
        uint32_t b = static_cast<uint32_t>(block);
        SmbBasicInfo& table = total->table[opened];
        table.maxValue = maximum;
        table.sizeCount = in.u16(b + 8);
        if (table.sizeCount < 1 || table.sizeCount > kSmbMaxSizes)
            return QRV_ERR_SMB_RESOURCE;
        for (int k = 0; k < table.sizeCount; ++k)
            table.dotWeight[k] = in.u16(b + 32 + 4 * k) / 10;
        // info and total->table run in parallel: the body reader pairs entry t of one with entry t
        // of the other, so both must use the same number.
        info[opened] = {1, static_cast<int32_t>(bitsPer / 8), in.data + b + 96, in.size - b - 96};
        total->ink[i].tableIndex = opened++;
    }
    total->tableCount = opened;
    return funcs->bodyReader(total, info, static_cast<int>(levels)) == 0 ? QRV_OK : QRV_ERR_SMB_RESOURCE;
}

// One directory entry of a version 5 resource. The entries field is the offset of its first record
// from the start of the resource, and present stays false for a type the directory lacks.
struct Section {
    bool present = false;
    int count = 0;
    int size = 0;
    size_t entries = 0;
};

// Follows offsets from a directory instead of fixed positions. It first collects the sections,
// then resolves each ink to a table number and an optional level map, and last reads the tables
// through v5RateReader. It needs no SmbRcRdInfo, as bodyReader is not used here.
int32_t readVersion5(SmbTotalInfo* total, const QrvBytes& in, const QrvColorInfo* colors, const FuncList* funcs)
{
    if (!in.has(0, 19) || in.u16(16) != 256)
        return QRV_ERR_SMB_RESOURCE;
    total->rateMode = in.u8(18);
    int32_t directory = in.i32(12);
    if (directory < 0 || !in.has(static_cast<size_t>(directory), 1))
        return QRV_ERR_SMB_RESOURCE;
    size_t cursor = static_cast<size_t>(directory);
    int sectionCount = in.u8(cursor++);
    if (sectionCount < 4 || sectionCount > 6)
        return QRV_ERR_SMB_RESOURCE;
    Section sections[6];
    int seen[6] = {};
    for (int i = 0; i < sectionCount; ++i) {
        if (!in.has(cursor, 3))
            return QRV_ERR_SMB_RESOURCE;
        int type = in.u8(cursor), count = in.u8(cursor + 1), size = in.u8(cursor + 2);
        cursor += 3;
        if (!in.has(cursor, size_t(count) * size))
            return QRV_ERR_SMB_RESOURCE;
        // Section types above 5 are stepped over, not refused. The record size is fixed per type:
        // five bytes for an ink entry, four for an offset.
        if (type <= 5) {
            if (size != (type == 0 ? 5 : 4))
                return QRV_ERR_SMB_RESOURCE;
            sections[type] = {true, count, size, cursor};
            ++seen[type];
        }
        cursor += size_t(count) * size;
    }
    // Types 0 to 3 must each occur exactly once. Types 4 and 5 are needed only when an ink refers
    // to a level map, so their presence is tested there.
    for (int type = 0; type < 4; ++type) {
        if (seen[type] != 1)
            return QRV_ERR_SMB_RESOURCE;
    }
    if (sections[3].count > kSmbMaxTables || sections[0].count > kMaxInks || sections[2].count != 1)
        return QRV_ERR_SMB_RESOURCE;
    // Every entry of types 1 to 5 is an offset into the resource.
    auto offsetOf = [&](int type, int entry, size_t need, size_t* out) {
        // The sign is tested before the cast, because a negative offset would turn into a huge
        // size_t. The need argument is how many bytes the caller will read at the target without
        // another check.
        int32_t value = in.i32(sections[type].entries + 4 * size_t(entry));
        if (value < 0 || !in.has(static_cast<size_t>(value), need))
            return false;
        *out = static_cast<size_t>(value);
        return true;
    };
    size_t flag = 0;
    if (!offsetOf(2, 0, 1, &flag) || in.u8(flag) != 1)
        return QRV_ERR_SMB_RESOURCE;

    int inkEntries = sections[0].count;
    int32_t codes[kMaxInks];
    for (int e = 0; e < inkEntries; ++e)
        codes[e] = qrv_rc_ink_code_to_color_code(in.u8(sections[0].entries + 5 * size_t(e)));
    int32_t index[kMaxInks];
    QRVOutputColorIdexArray(index, colors, codes, inkEntries);
    for (int i = 0; i < total->inkCount; ++i) {
        if (index[i] < 0)
            return QRV_ERR_SMB_RESOURCE;
        int32_t inkOffset = in.i32(sections[0].entries + 5 * size_t(index[i]) + 1);
        if (inkOffset < 0 || !in.has(static_cast<size_t>(inkOffset), 2))
            return QRV_ERR_SMB_RESOURCE;
        int tableNumber = in.u8(inkOffset), mapNumber = in.u8(inkOffset + 1);
        if (tableNumber >= sections[3].count)
            return QRV_ERR_SMB_RESOURCE;
        total->ink[i].tableIndex = tableNumber;
        // Map number 255 means no map, and the ink keeps the identity map from resetTables.
        if (mapNumber == 255)
            continue;
        size_t map = 0, format = 0;
        if (!sections[5].present || mapNumber >= sections[5].count || !offsetOf(5, mapNumber, 2 + 512, &map))
            return QRV_ERR_SMB_RESOURCE;
        int formatNumber = in.u8(map);
        // A map records the table it belongs to, and a map made for a different table than the
        // ink's is refused.
        if (in.u8(map + 1) != tableNumber || !sections[4].present || formatNumber >= sections[4].count
            || !offsetOf(4, formatNumber, 4, &format) || in.u8(format + 2) != 2)
            return QRV_ERR_SMB_RESOURCE;
        int bitsPer = in.u8(format + 3);
        for (int level = 0; level < kSmbLevels; ++level) {
            // Values are brought to a common scale of 8 bits: with 6 bits 100 becomes 400, with 10
            // bits it becomes 25. Shifts of 32 or more give 0 directly, since shifting a 64-bit
            // value by 64 or more is undefined and bitsPer can be as high as 255.
            uint64_t v = in.u16(map + 2 + 2 * size_t(level));
            if (bitsPer < 8)
                v <<= (8 - bitsPer);
            else if (bitsPer > 8)
                v = bitsPer - 8 >= 32 ? 0 : v >> (bitsPer - 8);
            total->ink[i].levelMap[level] = static_cast<int32_t>(v);
        }
    }

    total->tableCount = sections[3].count;
    for (int t = 0; t < sections[3].count; ++t) {
        size_t at = 0;
        if (!offsetOf(3, t, 6, &at))
            return QRV_ERR_SMB_RESOURCE;
        int setNumber = in.u8(at + 2), n = in.u8(at + 3);
        if (setNumber >= sections[1].count || n > kSmbMaxSizes || in.u8(at + 4) >= sections[2].count)
            return QRV_ERR_SMB_RESOURCE;
        size_t set = 0;
        if (!offsetOf(1, setNumber, 4, &set) || in.u8(set) != 2)
            return QRV_ERR_SMB_RESOURCE;
        int m = in.u8(set + 3);
        if (m > kSmbMaxSizes || !in.has(set + 4, 6 * size_t(m)))
            return QRV_ERR_SMB_RESOURCE;
        size_t columns = at + 6;
        // Each size has a column of 256 two-byte rates, and one byte per column follows them all,
        // naming its entry in the size set. With three sizes the columns take 1536 bytes and the
        // names three more.
        size_t sizeMap = columns + 512 * size_t(n);
        if (!in.has(columns, 512 * size_t(n) + n))
            return QRV_ERR_SMB_RESOURCE;
        SmbBasicInfo& table = total->table[t];
        table.sizeCount = n;
        table.maxValue = in.u16(set + 1);
        for (int k = 0; k < n; ++k) {
            int entry = in.u8(sizeMap + k);
            if (entry >= m)
                return QRV_ERR_SMB_RESOURCE;
            // In rate modes 1 to 5 columns keep their order in the resource; otherwise each goes
            // to the position of its size entry. With names 2, 0, 1 the first column lands in
            // column 0 or in column 2 respectively. Either way the column stays below
            // kSmbMaxSizes, as n and m were both checked against it. The weight must go to the
            // same column as its rates.
            int column = (total->rateMode >= 1 && total->rateMode <= 5) ? k : entry;
            table.dotWeight[column] = in.u16(set + 4 + 6 * size_t(entry)) / 10;
            funcs->v5RateReader(table.rates, in.data + columns + 512 * size_t(k), 256, column, 2);
        }
    }
    if (funcs->postProcess && funcs->postProcess(total) != 0)
        return QRV_ERR_SMB_RESOURCE;
    return QRV_OK;
}

} // namespace

// Fills the rate rows of every table from the bodies described by info, and returns 0 on success.
// The layout of info[0] applies to all tables, while the value width may differ from one to the
// next. The caller must have set tableCount, each sizeCount and the rates pointers.
int read_dot_rate_body(SmbTotalInfo* total, SmbRcRdInfo* info, int levels)
{
    if (!total || !info)
        return 1;
    int32_t layout = info[0].layout;
    // A body of 512 levels is thinned to 256 rows by taking every second one, so row 5 comes from
    // level 10.
    uint64_t rowStep = levels == 512 ? 2 : 1;
    for (int t = 0; t < total->tableCount; ++t) {
        const SmbRcRdInfo& body = info[t];
        SmbBasicInfo& table = total->table[t];
        int bytes = body.bytesPerValue;
        if (!body.data || (layout != 0 && layout != 1) || (bytes != 1 && bytes != 2) || !table.rates
            || table.sizeCount < 1 || table.sizeCount > kSmbMaxSizes)
            return 1;
        uint64_t n = static_cast<uint64_t>(table.sizeCount);
        if (layout == 1) {
            uint64_t step = bytes * rowStep;
            // The left side is where the last value read ends, so one test covers the whole loop.
            // Three sizes of one byte at 256 levels need 512 + 255 + 1 = 768 bytes.
            if ((n - 1) * 256 * step + 255 * step + bytes > body.available)
                return 1;
            for (uint64_t j = 0; j < n; ++j) {
                for (int r = 0; r < kSmbLevels; ++r)
                    table.rates[r][j] = readValue(body.data + j * 256 * step + r * step, bytes);
            }
        } else {
            uint64_t row = n * bytes;
            // Only rows up to 255 * rowStep are touched. With three two-byte sizes and 512 levels
            // that is 511 rows of 6 bytes, 3066 in all.
            if ((255 * rowStep + 1) * row > body.available)
                return 1;
            for (int r = 0; r < kSmbLevels; ++r) {
                for (uint64_t j = 0; j < n; ++j)
                    table.rates[r][j] = readValue(body.data + r * rowStep * row + j * bytes, bytes);
            }
        }
    }
    return 0;
}

// Reads one column of 16-bit rates, moving step bytes per value, and returns the position after
// the last step. A count below 256 leaves the remaining rows as they were.
const uint8_t* smb_v5_get_dot_rate(SmbRateRow* rates, const uint8_t* cursor, int count, int column, int step)
{
    for (int r = 0; r < count; ++r) {
        // Longer columns are folded onto 256 rows and later values overwrite earlier ones. With
        // 512 values, 2 and 3 both go to row 1 and value 3 stays.
        int row = count > 256 ? r * 256 / count : r;
        rates[row][column] = qrv_read_le_16bit(cursor);
        cursor += step;
    }
    return cursor;
}

// Sets up two tables, then hands their bodies to bodyReader and passes on its result, 0 for
// success. No weights are read here, so dotWeight keeps the zeros from resetTables.
int smb_v2_param_read(SmbTotalInfo* total, SmbRcRdInfo* info, const QrvBytes& in,
    int (*bodyReader)(SmbTotalInfo*, SmbRcRdInfo*, int))
{
    if (!in.has(0, 32))
        return 1;
    int sizes1 = in.u8(16), sizes0 = in.u8(17), width1 = in.u8(20), width0 = in.u8(21);
    int levels = in.u16(18);
    // Together these tests keep both counts between 1 and kSmbMaxSizes, since sizes0 is at least 1
    // and at most sizes1.
    if (sizes0 > sizes1 || sizes1 > kSmbMaxSizes || sizes0 < 1 || (width1 != 1 && width1 != 2)
        || (width0 != 1 && width0 != 2))
        return 1;
    total->tableCount = 2;
    // Table 0 belongs to the ink with colour code 0, and all other inks share table 1.
    for (int i = 0; i < total->inkCount; ++i)
        total->ink[i].tableIndex = total->ink[i].colorCode == 0 ? 0 : 1;
    total->table[0].sizeCount = sizes0;
    total->table[1].sizeCount = sizes1;
    total->table[0].maxValue = width0 == 1 ? 255 : 65535;
    total->table[1].maxValue = width1 == 1 ? 255 : 65535;
    // Table 1's body comes first in the resource and table 0's behind it. One-byte values, 256
    // levels and three sizes put the second body at 32 + 768 = 800.
    uint64_t second = 32 + uint64_t(width1) * levels * sizes1;
    // Without this test in.size - second could wrap round to a huge available length, and the body
    // reader's bounds checks would then pass.
    if (second > in.size)
        return 1;
    info[1] = {0, width1, in.data + 32, in.size - 32};
    info[0] = {0, width0, in.data + second, in.size - second};
    return bodyReader(total, info, levels);
}

// Resets the tables, finds the version and hands over to its reader. The rate rows must be
// allocated beforehand. Of the functions in funcs only postProcess may be null; the others are
// called untested when their version needs them. A failed read can leave the tables partly filled.
int32_t qrv_read_smb_resource(SmbTotalInfo* total, const uint8_t* data, uint32_t length,
    const QrvColorInfo* colors, const FuncList* funcs)
{
    if (!total || !data || !colors || !funcs)
        return QRV_ERR_BAD_OBJECT;
    resetTables(total, colors);
    QrvBytes in{data, length};
    int32_t version;
    // Without the signature, a resource starting with three zero bytes gets a negative version,
    // which ends in the default case and is refused like any other unknown one.
    if (in.has(0, 12) && std::memcmp(data + 4, kSmbSignature, 4) == 0)
        version = in.i32(8);
    else if (in.has(0, 4) && data[0] == 0 && data[1] == 0 && data[2] == 0)
        version = data[3] > 20 ? -10 : -1;
    else
        return QRV_ERR_SMB_RESOURCE;
    SmbRcRdInfo info[kSmbMaxTables] = {};
    switch (version) {
    case 2:
        return funcs->v2ParamReader(total, info, in, funcs->bodyReader) == 0 ? QRV_OK : QRV_ERR_SMB_RESOURCE;
    case 3:
        return readVersion3(total, info, in, funcs);
    case 4:
        return readVersion4(total, info, in, colors, funcs);
    case 5:
        return readVersion5(total, in, colors, funcs);
    default:
        return QRV_ERR_SMB_RESOURCE;
    }
}

// Takes one block for all tables and gives each its own run of rows. The first argument must point
// to an array of kSmbMaxTables entries. With 256 rows, table 3 starts at row 768 of the block.
int32_t qrv_alloc_dot_rate(SmbBasicInfo* first, int rows, MemManageBlock* memory)
{
    if (!first || !memory || rows <= 0)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    auto* block = QRVMemNew<SmbRateRow>(memory, &status, uint64_t(kSmbMaxTables) * rows);
    if (!block)
        return status;
    for (int t = 0; t < kSmbMaxTables; ++t)
        first[t].rates = block + t * rows;
    return QRV_OK;
}

// When the low four bits of dotMode are 1, reduces three-size tables to their third size alone.
// Returns 1 for success and 0 for failure, the opposite of the readers above. Tables with one size
// pass unchanged; any other count fails, by which time earlier tables may already be converted.
int qrv_trans_dotrate(SmbTotalInfo* total, uint32_t dotMode, int rows)
{
    if ((dotMode & 0xF) != 1)
        return 1;
    for (int t = 0; t < total->tableCount; ++t) {
        SmbBasicInfo& table = total->table[t];
        if (table.sizeCount == 1)
            continue;
        if (table.sizeCount != 3)
            return 0;
        for (int r = 0; r < rows; ++r) {
            // Saved first because the loop clears the whole row, this column included: {10, 20,
            // 30} becomes {30, 0, 0}. The weights below are moved the same way, so rate and weight
            // still match.
            uint32_t large = table.rates[r][2];
            for (uint32_t& rate : table.rates[r])
                rate = 0;
            table.rates[r][0] = large;
        }
        int32_t weight = table.dotWeight[2];
        for (int32_t& w : table.dotWeight)
            w = 0;
        table.dotWeight[0] = weight;
        table.sizeCount = 1;
    }
    return 1;
}

const FuncList* QRVColorSmbFuncList()
{
    // The entries follow the member order of FuncList; the null is postProcess, which readVersion5
    // skips. Static storage keeps the returned pointer valid for the life of the program.
    static constexpr FuncList kColour = {read_dot_rate_body, smb_v5_get_dot_rate, nullptr, smb_v2_param_read};
    return &kColour;
}

// Returns the finished tables, or null with the reason in status; with a null status nothing can
// be reported and nothing is done. The rate rows are allocated before the resource is read,
// because the readers write straight into them.
SmbTotalInfo* QRVSMBCreate(int smbResource, const QrvColorInfo* colors, uint32_t dotMode,
    MemManageBlock* memory, ResManageInfo* resources, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!colors || !memory || !resources) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* total = QRVMemNew<SmbTotalInfo>(memory, status);
    if (!total)
        return nullptr;
    *status = qrv_alloc_dot_rate(total->table, kSmbLevels, memory);
    if (*status != QRV_OK)
        return nullptr;
    *status = QRVReadResource(resources, smbResource, [&](const uint8_t* data, uint32_t length) {
        // The conversion to one size runs only after a successful read, as it relies on the table
        // and size counts the reader has set.
        int32_t code = qrv_read_smb_resource(total, data, length, colors, QRVColorSmbFuncList());
        if (code == QRV_OK && qrv_trans_dotrate(total, dotMode, kSmbLevels) == 0)
            code = QRV_ERR_SMB_RESOURCE;
        return code;
    });
    return *status == QRV_OK ? total : nullptr;
}
