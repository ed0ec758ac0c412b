// Ink-set tables and the ink-set record.
#include "OutputColor.h"

#include "QrvStatus.h"

namespace {

// Turns an ink-set number into a record of ink codes and answers questions about it by position or
// by code. QRVOutputColorCreate picks an ordinary or special row and puts the caller's black in
// place of code 0; the other functions read the finished record or the constant tables. A row's
// place in this table has to equal its ink-set number, because QRVGetOutputTable uses that number
// as the index.
constexpr OutputColorRow kOutputColorTable[kInkSetCount] = {
    {0, 1, {0}},
    {1, 4, {1, 2, 3, 0}},
    {2, 3, {1, 2, 3}},
    {3, 6, {1, 2, 3, 0, 4, 5}},
    {4, 7, {1, 2, 3, 0, 4, 5, 6}},
    {5, 4, {1, 2, 3, 0}},
    {6, 7, {1, 2, 3, 0, 4, 5, 7}},
    {7, 7, {1, 2, 3, 0, 8, 9, 10}},
    {8, 6, {1, 2, 3, 0, 8, 9}},
    {9, 8, {1, 2, 3, 0, 4, 5, 7, 11}},
    {10, 8, {1, 2, 3, 12, 8, 9, 10, 13}},
    {11, 4, {1, 2, 3, 0}},
    {12, 7, {1, 2, 3, 0, 8, 14, 10}},
    {13, 6, {1, 2, 3, 0, 8, 14}},
    {14, 8, {1, 2, 3, 12, 8, 14, 10, 13}},
    {15, 8, {1, 2, 3, 0, 4, 5, 14, 15}},
    {16, 10, {1, 2, 3, 0, 4, 5, 7, 11, 14, 15}},
    {17, 7, {1, 2, 3, 0, 15, 14, 10}},
    {18, 5, {1, 2, 3, 12, 13}},
    {19, 8, {1, 2, 3, 12, 15, 14, 10, 13}},
    {20, 9, {1, 2, 3, 0, 4, 5, 14, 15, 16}},
    {21, 9, {129, 130, 131, 128, 132, 133, 142, 143, 144}},
    {22, 5, {132, 133, 131, 128, 144}},
    {23, 1, {16}},
    {24, 5, {1, 2, 3, 0, 17}},
    {25, 5, {1, 2, 3, 0, 17}},
    {26, 4, {1, 2, 3, 0}},
    {27, 8, {1, 2, 3, 0, 8, 14, 9, 10}},
    {28, 5, {1, 2, 3, 12, 13}},
    {29, 8, {1, 2, 3, 0, 4, 5, 14, 7}},
    {30, 9, {1, 2, 3, 0, 4, 5, 14, 7, 19}},
    {31, 10, {1, 2, 3, 0, 4, 5, 14, 7, 16, 19}},
    {32, 0, {}},
    {33, 8, {1, 2, 3, 0, 15, 14, 10, 16}},
    {34, 5, {1, 2, 3, 0, 16}},
    {35, 6, {1, 2, 3, 0, 16, 10}},
    {36, 6, {1, 2, 3, 0, 20, 10}},
    {37, 8, {1, 2, 3, 12, 4, 5, 7, 13}},
    {38, 0, {}},
    {39, 8, {1, 2, 3, 0, 4, 5, 7, 16}},
};

// Searched by ink-set number, so the order is free. A row here replaces the whole ordinary row:
// set 11 grows from 4 to 6 inks.
constexpr OutputColorRow kSpecialOutputColorTable[] = {
    {11, 6, {1, 2, 3, 0, 4, 5}},
    {25, 7, {1, 2, 3, 0, 4, 5, 17}},
    {26, 5, {1, 2, 3, 0, 18}},
    {28, 7, {1, 2, 3, 12, 4, 5, 13}},
};

// A row has as many values as the ordinary table has inks for its set (4 for 11, 5 for 25 and 28),
// since QRVGetSpecialColDotSizeNum takes its count from there. The -1 row ends the search.
constexpr Mode2ColorInfoSpecial kMode2ColorSp[] = {
    {11, 34, {3, 5, 5, 3}},
    {11, 66, {3, 6, 6, 3}},
    {25, 34, {3, 5, 5, 3, 3}},
    {25, 66, {3, 6, 6, 3, 3}},
    {28, 34, {3, 5, 5, 3, 3}},
    {28, 66, {3, 6, 6, 3, 3}},
    {-1, 0, {}},
};

} // namespace

const OutputColorRow* QRVGetOutputTable(int inkSet)
{
    if (inkSet < 0 || inkSet >= kInkSetCount)
        return nullptr;
    return &kOutputColorTable[inkSet];
}

const OutputColorRow* QRVGetSpecialOutputTable(int inkSet)
{
    for (const OutputColorRow& row : kSpecialOutputColorTable) {
        if (row.inkSet == inkSet)
            return &row;
    }
    return nullptr;
}

int32_t QRVOutputColorCreate(QrvColorInfo* info, int inkSet, int32_t blackCode, int special)
{
    if (!info || blackCode < 0)
        return QRV_ERR_BAD_OBJECT;
    const OutputColorRow* row = QRVGetOutputTable(inkSet);
    if (!row)
        return QRV_ERR_INIT_ARGUMENT;
    if (special == 1) {
        if (const OutputColorRow* alternative = QRVGetSpecialOutputTable(inkSet))
            row = alternative;
    }
    info->count = row->count;
    // Set 1 with black code 12 gives 1, 2, 3, 12, then 255 up to the tenth place, and blackSlot 3.
    // Set 10 has a literal 12 and no 0, so its blackSlot stays -1.
    info->blackSlot = -1;
    for (int i = 0; i < kMaxInks; ++i) {
        if (i >= row->count) {
            info->codes[i] = kInkCodeNone;
        } else if (row->codes[i] == 0) {
            info->codes[i] = blackCode;
            info->blackSlot = i;
        } else {
            info->codes[i] = row->codes[i];
        }
    }
    return QRV_OK;
}

int32_t QRVOutputColorNum(const QrvColorInfo* info)
{
    return info ? info->count : 0;
}

int32_t QRVOutputColorCode(const QrvColorInfo* info, int position)
{
    if (!info || position < 0 || position >= info->count)
        return kInkCodeNone;
    return info->codes[position];
}

// Black is found under the code it was given at creation, not under the table's 0.
int32_t QRVOutputColorOrder(const QrvColorInfo* info, int32_t code)
{
    if (!info)
        return -1;
    for (int i = 0; i < info->count && i < kMaxInks; ++i) {
        if (info->codes[i] == code)
            return i;
    }
    return -1;
}

// The pointer leads into the record itself and is valid only as long as the record is.
const int32_t* QRVGetAllOutColorCode(const QrvColorInfo* info)
{
    return info ? info->codes : nullptr;
}

void QRVOutputColorIdexArray(int32_t* index, const QrvColorInfo* info, const int32_t* list, int n)
{
    if (!index)
        return;
    for (int i = 0; i < kMaxInks; ++i)
        index[i] = -1;
    if (!info || !list || n <= 0)
        return;
    // If the list repeats 0 or 254, the last entry counts, whereas an exact match below takes the
    // first.
    int genericBlack = -1;
    int defaultEntry = -1;
    for (int j = 0; j < n; ++j) {
        if (list[j] == 0)
            genericBlack = j;
        if (list[j] == kInkCodeDefault)
            defaultEntry = j;
    }
    for (int i = 0; i < info->count && i < kMaxInks; ++i) {
        int32_t code = info->codes[i];
        for (int j = 0; j < n; ++j) {
            if (list[j] == code) {
                index[i] = j;
                break;
            }
        }
        // Codes 12 and 13 may borrow the list's entry 0, but only in a set whose black came from
        // the caller. Codes 1, 2, 3, 12 against the list 0, 1, 2, 3, 254 give 1, 2, 3, 0. Without
        // an entry 0 the 254 entry is next.
        if (index[i] == -1 && info->blackSlot >= 0 && (code == 12 || code == 13))
            index[i] = genericBlack;
        if (index[i] == -1)
            index[i] = defaultEntry;
    }
}

const Mode2ColorInfoSpecial* QRVGetSpecialColInfo(int inkSet, int dotSizeKind)
{
    for (const Mode2ColorInfoSpecial& row : kMode2ColorSp) {
        if (row.inkSet == -1)
            break;
        if (row.inkSet == inkSet && row.dotSizeKind == dotSizeKind)
            return &row;
    }
    return nullptr;
}

// Returns 1 when there is no row, with `output` untouched. Otherwise `output` needs room for the
// set's ordinary ink count.
int32_t QRVGetSpecialColDotSizeNum(int32_t* output, const Mode2ColorInfoSpecial* row)
{
    if (!row)
        return 1;
    if (row->inkSet == 32 || row->inkSet == 38 || !output)
        return 0;
    const OutputColorRow* table = QRVGetOutputTable(row->inkSet);
    int count = table ? table->count : 0;
    for (int i = 0; i < count; ++i)
        output[i] = row->values[i];
    return 0;
}
