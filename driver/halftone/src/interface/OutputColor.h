// Ink-set tables: the output inks of each ink-set code, the handle's ink-set record and the
// questions every other table asks of it.
#pragma once

#include <cstdint>

constexpr int kMaxInks = 10;
constexpr int kInkSetCount = 40;
constexpr int32_t kInkCodeClear = 10;
constexpr int32_t kInkCodeDefault = 254;
constexpr int32_t kInkCodeNone = 255;

struct QrvColorInfo {
    int32_t count;
    int32_t codes[kMaxInks];
    int32_t blackSlot;
};

// One row of an ink-set table: a count and up to ten codes (0 = the print mode's black).
struct OutputColorRow {
    int32_t inkSet;
    int32_t count;
    int32_t codes[kMaxInks];
};

struct Mode2ColorInfoSpecial {
    int32_t inkSet;
    int32_t dotSizeKind;
    int32_t values[kMaxInks];
};

const OutputColorRow* QRVGetOutputTable(int inkSet);
const OutputColorRow* QRVGetSpecialOutputTable(int inkSet);
// 32 for a null record or negative black code, 6 for a code outside 0..39.
int32_t QRVOutputColorCreate(QrvColorInfo* info, int inkSet, int32_t blackCode, int special);
int32_t QRVOutputColorNum(const QrvColorInfo* info);
int32_t QRVOutputColorCode(const QrvColorInfo* info, int position);
int32_t QRVOutputColorOrder(const QrvColorInfo* info, int32_t code);
const int32_t* QRVGetAllOutColorCode(const QrvColorInfo* info);
// Maps each output ink to the position of its entry in a resource's own ink list (-1: none).
void QRVOutputColorIdexArray(int32_t* index, const QrvColorInfo* info, const int32_t* list, int n);
const Mode2ColorInfoSpecial* QRVGetSpecialColInfo(int inkSet, int dotSizeKind);
int32_t QRVGetSpecialColDotSizeNum(int32_t* output, const Mode2ColorInfoSpecial* row);
