// The packed table blob: its section writers and the two path writers.
#include "TableBlob.h"

#include "Color3d.h"
#include "ColorChange.h"
#include "Halftoner.h"
#include "Lut3d.h"
#include "LutInfo.h"
#include "QrvStatus.h"
#include "Zelo.h"

#include <functional>

namespace {

constexpr int32_t kSlutInkCodes[10] = {1, 2, 3, 0, 4, 5, 7, 11, 14, 15};

int slutSlot(int32_t code)
{
    for (int i = 0; i < 10; ++i)
        if (kSlutInkCodes[i] == code)
            return i;
    return -1;
}

uint32_t kindOf(int32_t code, uint32_t base)
{
    const int slot = slutSlot(code);
    return slot < 0 ? 0 : base + static_cast<uint32_t>(slot);
}

bool identityMap(const int32_t* map)
{
    for (int k = 0; k < 256; ++k)
        if (map[k] != 256 * k)
            return false;
    return true;
}

void writeMatrix(SlutCursor& c, uint32_t kind, const DITHER_MATRIX_INFO_STRUCT_TAG& m)
{
    const size_t header = c.open(kind);
    c.u32(1);
    c.u16(m.width);
    c.u16(static_cast<uint32_t>(m.height));
    c.u8(1);
    if (m.hShift == 0) {
        c.u8(1);
        c.u16(static_cast<uint32_t>(m.vShift));
    } else if (m.vShift == 0) {
        c.u8(2);
        c.u16(static_cast<uint32_t>(m.hShift));
    }
    c.zeros(4);
    const uint64_t cells = uint64_t(m.width) * static_cast<uint64_t>(m.height);
    for (uint64_t i = 0; i < cells; ++i)
        c.u16(c.out ? m.thresholds[i] : 0);
    c.close(header);
}

bool writeDotSizes(SlutCursor& c, const SlutSource& s, const QrvColorInfo& colors)
{
    const int rows = s.mono ? kZeloRateRows : kSmbLevels;
    int written = 0;
    for (int i = 0; i < s.rates->inkCount && i < kMaxInks; ++i) {
        const uint32_t kind = QRVSlutDotSizeKind(QRVOutputColorCode(&colors, i));
        if (kind == 0)
            continue;
        const SmbInkInfo& ink = s.rates->ink[i];
        if (ink.tableIndex < 0 || ink.tableIndex >= kSmbMaxTables)
            return false;
        const SmbBasicInfo& table = s.rates->table[ink.tableIndex];
        const int sizes = table.sizeCount;
        if (sizes < 0 || sizes > kSmbMaxSizes || !table.rates)
            return false;
        const size_t header = c.open(kind);
        const size_t body = c.position;
        c.u32(2);
        c.u8(static_cast<uint32_t>(sizes));
        c.u8(2);
        c.u8(0);
        c.u8(0);
        c.u16(static_cast<uint32_t>(table.maxValue));
        c.u16(s.mono ? 512 : 256);
        c.zeros(16);  // the four offsets, filled in below
        for (int k = 0; k < sizes; ++k)
            c.u16(static_cast<uint32_t>(s.mono ? table.dotWeight[k] : table.dotWeight[k] * 10));
        c.putU32(body + 12, static_cast<uint32_t>(c.position - body));
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < sizes; ++k)
                c.u16(table.rates[r][k]);
        if (s.mono)
            for (int k = 0; k < sizes; ++k)
                c.u16(table.rates[kZeloRateRows - 1][k]);
        if (const SmbIdCorrectInfo* id = s.idCorrection) {
            const PrtIdOffset& offsets = id->prtIdOffset[i];
            const int covered = offsets.sizeCount < 0 ? 0 : (offsets.sizeCount > kSmbMaxSizes ? kSmbMaxSizes : offsets.sizeCount);
            const int values = offsets.valueCount < 0 ? 0 : (offsets.valueCount > 4 ? 4 : offsets.valueCount);
            c.putU32(body + 16, static_cast<uint32_t>(c.position - body));
            c.u8(static_cast<uint32_t>(values));
            c.u8(0);
            for (int k = 0; k < covered; ++k)
                for (int v = 0; v < values; ++v)
                    c.u8(static_cast<uint32_t>(offsets.index[k][v]) & 0xFF);
            if ((c.position - body) & 1)
                c.u8(0);
            const RateData& rates = id->rateData;
            if (rates.format == 0 || rates.format == 1) {
                c.putU32(body + 20, static_cast<uint32_t>(c.position - body));
                c.u16(static_cast<uint32_t>(rates.format));
                const int32_t* area = &rates.rate[i][0][0];
                for (int k = 0; k < sizes; ++k) {
                    if (rates.format == 1)
                        for (int q = 0; q < 4; ++q)
                            c.u16(static_cast<uint32_t>(area[4 * k + q]));
                    else
                        for (int v = 0; v < 256; ++v)
                            c.u16(static_cast<uint32_t>(rates.rate[i][k][v]));
                }
            }
        }
        if (!identityMap(ink.levelMap)) {
            c.putU32(body + 24, static_cast<uint32_t>(c.position - body));
            c.u16(256);
            c.u16(16);
            for (int k = 0; k < 256; ++k)
                c.u16(static_cast<uint32_t>(ink.levelMap[k]));
        }
        c.close(header);
        ++written;
    }
    return written > 0;
}

bool writeDither(SlutCursor& c, const SlutSource& s, const QrvColorInfo& colors)
{
    const DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG& d = *s.dither;
    const int inks = s.outputInkCount < 0 ? 0 : (s.outputInkCount > kMaxInks ? kMaxInks : s.outputInkCount);
    for (int i = 0; i < inks; ++i)
        if (QRVSlutDitherSelectKind(QRVOutputColorCode(&colors, i)) == 0)
            return false;
    if (d.matrixCount < 0 || d.matrixCount > 10)
        return false;
    for (int m = 0; m < (d.matrixCount < 1 ? 1 : d.matrixCount); ++m)
        if (!d.matrices[m].thresholds)
            return false;
    if (d.matrixCount < 2) {
        writeMatrix(c, kSlutMatrix, d.matrices[0]);
    } else {
        const size_t header = c.open(kSlutDitherHeader);
        c.u32(1);
        c.u8(static_cast<uint32_t>(d.matrixCount));
        c.zeros(3);
        c.close(header);
        for (int m = 0; m < d.matrixCount; ++m)
            writeMatrix(c, kSlutDitherMatrixBase + static_cast<uint32_t>(m), d.matrices[m]);
        for (int i = 0; i < inks; ++i) {
            const size_t select = c.open(QRVSlutDitherSelectKind(QRVOutputColorCode(&colors, i)));
            c.u32(1);
            c.u8(static_cast<uint32_t>(d.matrixIndex[i]));
            c.zeros(3);
            c.close(select);
        }
    }
    for (int i = 0; i < inks; ++i) {
        const size_t header = c.open(QRVSlutDitherOffsetKind(QRVOutputColorCode(&colors, i)));
        c.u32(1);
        c.u16(static_cast<uint32_t>(d.offsets[i].h));
        c.u16(static_cast<uint32_t>(d.offsets[i].v));
        c.close(header);
    }
    return true;
}

// Runs a writer once to count and once to write; the two must agree.
int32_t buildBlob(const std::function<bool(SlutCursor&)>& writer, MemManageBlock* memory, uint8_t** blob,
    uint32_t* size)
{
    SlutCursor counter;
    if (!writer(counter) || counter.position == 0 || counter.position > kMemAllocLimit)
        return QRV_ERR_BAD_OBJECT;
    int32_t status = QRV_OK;
    auto* bytes = static_cast<uint8_t*>(QRVMemAlloc(memory, counter.position, 1, &status));
    if (!bytes)
        return status;
    SlutCursor cursor{bytes, 0};
    if (!writer(cursor) || cursor.position != counter.position)
        return QRV_ERR_BAD_OBJECT;
    *blob = bytes;
    *size = static_cast<uint32_t>(cursor.position);
    return QRV_OK;
}

} // namespace

uint32_t QRVSlutDotSizeKind(int32_t inkCode)
{
    return kindOf(inkCode, 0x10001);
}

uint32_t QRVSlutDitherSelectKind(int32_t inkCode)
{
    return kindOf(inkCode, 0x40020);
}

uint32_t QRVSlutDitherOffsetKind(int32_t inkCode)
{
    return kindOf(inkCode, 0x30003);
}

void SlutCursor::u8(uint32_t v)
{
    if (out)
        out[position] = static_cast<uint8_t>(v);
    ++position;
}

void SlutCursor::u16(uint32_t v)
{
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
}

void SlutCursor::u32(uint32_t v)
{
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void SlutCursor::zeros(size_t n)
{
    for (size_t i = 0; i < n; ++i)
        u8(0);
}

void SlutCursor::putU32(size_t at, uint32_t v)
{
    if (!out)
        return;
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

size_t SlutCursor::open(uint32_t kind)
{
    const size_t header = position;
    u32(kind);
    u32(0);
    return header;
}

void SlutCursor::close(size_t header)
{
    while ((position - header - 8) % 4)
        u8(0);
    putU32(header + 4, static_cast<uint32_t>(position - header - 8));
}

bool QRVWriteSlutTables(SlutCursor& cursor, const SlutSource& source)
{
    if (!source.rates || !source.dither)
        return false;
    QrvColorInfo colors;
    if (QRVOutputColorCreate(&colors, source.inkSetCode, 0, 0) != QRV_OK)
        return false;
    if (!writeDotSizes(cursor, source, colors) || !writeDither(cursor, source, colors))
        return false;
    cursor.u32(0);
    cursor.u32(0);
    return true;
}

int32_t QRVGetSlutColor3d(Color3dInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size)
{
    if (!path || !memory || !blob || !size || !path->halftoner || !path->lut || !path->rates)
        return QRV_ERR_BAD_OBJECT;
    const LutInfo& lut = *path->lut;
    const uint32_t* rebuilt = QRVGetRebuildLut(path->halftoner);
    const DO_HALFTONE_STRUCT* driver = QRVGetHtStruct(path->halftoner);
    const int channels = lut.channelCount;
    int32_t grid[64];
    if (lut.dimension != 3 || (channels != 1 && channels != 10) || !rebuilt || !driver
        || QRVGetLut3dGrid(grid, 64) != 0)
        return QRV_ERR_BAD_OBJECT;
    const SlutSource source{path->inkSetCode, path->rates, path->idCorrection, QRVGetDitherMatrix(driver),
        path->outputInkCount, false};
    const int words = QRVLut3dWords(channels);
    return buildBlob([&](SlutCursor& c) {
        const size_t header = c.open(kSlutColourLut);
        c.u32(1);
        c.u8(static_cast<uint32_t>(channels));
        c.u8(static_cast<uint32_t>(path->inkSetCode));
        c.u16(64);
        c.zeros(8);
        for (uint32_t node = 0; node < 64u * 64u * 64u; ++node) {
            if (!c.out) {
                c.zeros(size_t(channels));
                continue;
            }
            const uint32_t* w = rebuilt + size_t(node) * words;
            auto lane = [&](int word, int shift) { return (w[word] >> shift) & 0xFF; };
            if (channels == 1) {
                c.u8(lane(0, 24));
            } else {
                // The converter packs ten channels as c0 c1 c2 c3 | c4 c6 c5 c7 | c8 - c9 -.
                const uint32_t values[10] = {lane(0, 24), lane(0, 16), lane(0, 8), lane(0, 0), lane(1, 24),
                    lane(1, 8), lane(1, 16), lane(1, 0), lane(2, 24), lane(2, 8)};
                for (uint32_t v : values)
                    c.u8(v);
            }
        }
        c.close(header);
        const size_t gridHeader = c.open(kSlutGrid);
        c.u32(1);
        c.u16(64);
        for (int32_t position : grid)
            c.u8(static_cast<uint32_t>(position) & 0xFF);
        c.close(gridHeader);
        return QRVWriteSlutTables(c, source);
    }, memory, blob, size);
}

int32_t QRVGetSlutZelo(ZeloInfo* path, MemManageBlock* memory, uint8_t** blob, uint32_t* size)
{
    if (!path || !memory || !blob || !size || !path->halftoner || !path->lut || !path->rates)
        return QRV_ERR_BAD_OBJECT;
    const ZeloLutInfo& lut = *path->lut;
    const int64_t values = int64_t(lut.inkCount) * lut.levelCount;
    if (values <= 0 || lut.inkCount > kZeloMaxInks || lut.levelCount > kZeloMaxLevels)
        return QRV_ERR_BAD_OBJECT;
    const SlutSource source{static_cast<int32_t>(path->inkSetCode), path->rates, path->idCorrection,
        QRVZeloGetDitherMatrix(QRVZeloGetHtStruct(path->halftoner)), static_cast<int32_t>(path->outputInkCount),
        true};
    return buildBlob([&](SlutCursor& c) {
        const size_t header = c.open(kSlutToneLut);
        c.u32(1);
        c.u8(static_cast<uint32_t>(lut.inkCount));
        c.u8(path->inkSetCode);
        c.u16(static_cast<uint32_t>(lut.levelCount));
        c.zeros(8);
        for (int64_t i = 0; i < values; ++i)
            c.u16(lut.values[i]);
        c.close(header);
        const size_t grid = c.open(kSlutGrid);
        c.u32(1);
        c.u16(static_cast<uint32_t>(lut.levelCount));
        for (int i = 0; i < lut.levelCount; ++i)
            c.u8(static_cast<uint32_t>(i) & 0xFF);
        c.close(grid);
        return QRVWriteSlutTables(c, source);
    }, memory, blob, size);
}
