// Pass output and row compression.
#include "PassOutput.h"

#include "EclCommand.h"
#include "PassDriver.h"
#include "PassPreparation.h"
#include "PhaseRecords.h"
#include "RasterBuffer.h"
#include "WeaveMask.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// Prints one pass for each successful FbRead call. The head is moved on if the previous pass was
// finished, its rasters are checked, and vertical move, direction and colour planes go out in that
// order. For each plane FBCheckCompMode leaves the byte window, size and compression choice in the
// HEAD_REC, and SendRasterCommand then relies on them, so measuring must come first. A row is cut
// out of the buffer, masked, then compressed, through work rows owned by the global record.
// Methods return 0 to stop the pass, often with the reason in fb->status.
const FB_DATA_REC& passData(const UNI_FB_GLOBAL* fb)
{
    // An index outside the phase table reads the weave phase's data, so callers need no range
    // check of their own.
    const int32_t phase = fb->phaseIndex < 0 || fb->phaseIndex >= FB_PHASE_COUNT ? FB_PHASE_WEAVE : fb->phaseIndex;
    return fb->passData[phase];
}

// Never below 1, because callers divide by it and build position steps from it.
int32_t interleave(const UNI_FB_GLOBAL* fb)
{
    return passData(fb).interleave < 1 ? 1 : passData(fb).interleave;
}

// Counts d as well, unlike the sum used for active nozzles. FbTSetNozzleBlockPtrs marks the
// nozzles beyond a + b + c + e blank, so the d rows are still transmitted, but as blank rows.
int32_t rowsOfPhase(const FB_DATA_REC& data)
{
    return data.a + data.b + data.c + data.e + data.d;
}

// Each plane looks at its own raster, shifted by planeOffset, so one nozzle row can print in one
// plane and be blank in another. A raster that is not in the buffer counts as not printing.
bool printsPlane(const UNI_FB_GLOBAL* fb, const NOZZLE_REC& nozzle, int32_t plane)
{
    if (nozzle.flags & FB_NOZZLE_BLANK)
        return false;
    const RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle.raster + fb->init.planeOffset[plane]);
    return entry && !entry->empty[plane] && !entry->done[plane];
}

// Division truncates toward zero, and a unit of 0 or less leaves the value as it is instead of
// dividing by it.
int32_t roundDown(int64_t value, int64_t unit)
{
    return static_cast<int32_t>(unit > 0 ? value / unit * unit : value);
}

// Computes what FB_Compress would need for a row of zeros without running it. With length 258 and
// threshold 3 there are two full runs of 128 (4 bytes) and 2 bytes left over, too short for a run,
// so a 3-byte literal: 7 in all. The threshold needs no lower bound here, since a single leftover
// byte costs 2 bytes either way.
int32_t zeroRowSize(uint32_t length, int8_t threshold)
{
    if (length == 0)
        return 0;
    const uint32_t m = static_cast<uint32_t>(std::abs(threshold));
    const uint32_t chunks = (length + 127) / 128;
    const uint32_t lastChunk = length - (chunks - 1) * 128;
    return static_cast<int32_t>(2 * (chunks - 1) + (m > lastChunk ? lastChunk + 1 : 2));
}

// Dots to position units, or back: by the whole ratio of the two resolutions, as the printer's
// units are. The horizontal resolution counts at most 720, as in the position step and the left
// offset: at 1440 a position is in 1/1440 inch, the unit of the fine position command and of the
// weave's odd-column offset added to it.
int32_t scaleToUnits(int64_t n, const INIT_REC* init, bool toUnits)
{
    const int32_t r = std::min<int32_t>(init->hResolution, 720);
    const int32_t v = init->vResolution;
    if (r < 1 || v < 1)
        return static_cast<int32_t>(n);
    // Position units follow the vertical resolution. At 360 x 720 the ratio is 2 and 360 dots
    // become 720 units; at 720 x 360 the same 360 dots become 180. The way back applies the
    // inverse, and a division drops the remainder.
    const bool finer = v >= r;
    const int64_t ratio = finer ? v / r : r / v;
    return static_cast<int32_t>(finer == toUnits ? n * ratio : n / ratio);
}

}  // namespace

extern "C" {

// With 2 bits per pixel, 90 bytes are 360 dots, returned unscaled when `dots` is set. A bit depth
// of 0 is taken as 1 to keep the division valid.
int32_t Byte2Unit(int32_t bytes, const INIT_REC* init, int32_t dots)
{
    const int64_t n = static_cast<int64_t>(bytes) * 8 / (init->bitsPerPixel ? init->bitsPerPixel : 1);
    return dots ? static_cast<int32_t>(n) : scaleToUnits(n, init, true);
}

// Rounds down to whole bytes before scaling, so a few units can come out as 0 bytes. GetDataSize
// has to allow for that when it steps its start back.
int32_t Unit2Byte(int32_t units, const INIT_REC* init, int32_t dots)
{
    const int64_t n = static_cast<int64_t>(units) * init->bitsPerPixel / 8;
    return dots ? static_cast<int32_t>(n) : scaleToUnits(n, init, false);
}

namespace {

uint64_t load64(const uint8_t* at)
{
    // Copying instead of casting the pointer permits any alignment. Eight bytes are read, so the
    // caller must know that they lie inside the row.
    uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// The index of the first byte in memory order that is non-zero in a non-zero loaded word.
uint32_t firstNonZeroByte(uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<uint32_t>(__builtin_ctzll(word)) / 8;
    else
        return static_cast<uint32_t>(__builtin_clzll(word)) / 8;
}

}  // namespace

// A run is written as the byte 1 - run and the value, so five equal bytes start with 0xFC; a
// literal is written as count - 1 and its bytes. With write 0 the destination is not touched and
// may be null, as in GetCompSize. The threshold's sign selects how literals grow. For the bytes A
// B B B, threshold 3 gives one literal of 5 bytes, while -3 ends the literal before the B run and
// gives 4.
uint16_t FB_Compress(const UNI_FB_GLOBAL*, const uint8_t* source, uint8_t* destination, uint32_t length,
    int32_t write, int8_t threshold)
{
    // A threshold below 2 would make single bytes runs, which PackBits cannot tell from literals.
    const uint32_t m = std::max<uint32_t>(2, static_cast<uint32_t>(std::abs(threshold)));
    uint32_t out = 0;
    uint32_t pos = 0;
    // Runs are compared eight bytes at a time against the run's byte repeated.
    auto runAt = [&](uint32_t at) {
        // 128 is the longest run a PackBits header can hold. The limit also keeps the eight-byte
        // loads below inside the source.
        const uint32_t limit = std::min<uint32_t>(length - at, 128);
        const uint8_t value = source[at];
        const uint64_t pattern = 0x0101010101010101ull * value;
        uint32_t run = 1;
        while (run + 8 <= limit) {
            // Equal bytes cancel to zero, so the first non-zero byte marks where the run ends.
            const uint64_t diff = load64(source + at + run) ^ pattern;
            if (diff)
                return run + firstNonZeroByte(diff);
            run += 8;
        }
        while (run < limit && source[at + run] == value)
            ++run;
        return run;
    };
    // The first position from `at` on where a byte equals the next one, or `length`.
    auto nextPair = [&](uint32_t at) {
        // The second load starts one byte later, so nine readable bytes are needed.
        while (at + 9 <= length) {
            const uint64_t x = load64(source + at) ^ load64(source + at + 1);
            // Sets the top bit of a zero byte in x, that is, of a byte equal to its successor.
            // Borrows can disturb only bytes more significant than the lowest zero byte.
            const uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
            if (zero)
                return at + firstNonZeroByte(zero);
            at += 8;
        }
        while (at + 1 < length && source[at] != source[at + 1])
            ++at;
        return at + 1 < length ? at : length;
    };
    auto literal = [&](uint32_t at, uint32_t count) {
        if (write) {
            destination[out] = static_cast<uint8_t>(count - 1);
            std::copy(source + at, source + at + count, destination + out + 1);
        }
        out += count + 1;
    };
    while (pos < length) {
        const uint32_t remaining = length - pos;
        // Fewer than m bytes can no longer form a run, so the tail goes out as one last literal.
        // As m is at most 128, its length fits the header.
        if (remaining < m) {
            literal(pos, remaining);
            break;
        }
        const uint32_t run = runAt(pos);
        if (run >= m) {
            if (write) {
                destination[out] = static_cast<uint8_t>(1 - static_cast<int32_t>(run));
                destination[out + 1] = source[pos];
            }
            out += 2;
            pos += run;
            continue;
        }
        // A positive threshold takes the first m bytes into the literal without looking for a run
        // that starts among them; otherwise only the short run at pos is taken.
        uint32_t group = threshold > 0 ? std::min(m, remaining) : run;
        if (threshold <= 0) {
            // The literal starts at a run's start and grows run by run, so it ends at the first
            // later position that starts m equal bytes: such a position always starts a run, and
            // it is found by looking only where a byte repeats.
            uint32_t at = pos + group;
            while (at < length) {
                at = nextPair(at);
                if (at >= length || runAt(at) >= m)
                    break;
                ++at;
            }
            // A longer literal is cut at 127 bytes and the outer loop goes on from the cut.
            group = std::min<uint32_t>(std::min(at, length) - pos, 127);
            literal(pos, group);
            pos += group;
            continue;
        }
        // Adds whole short runs until a run of m or more begins, the data ends or the literal is
        // full.
        while (true) {
            if (pos + group >= length) {
                group = length - pos;
                break;
            }
            const uint32_t next = runAt(pos + group);
            if (next >= m)
                break;
            group += next;
            if (group > 127) {
                group = 127;
                break;
            }
        }
        literal(pos, group);
        pos += group;
    }
    return static_cast<uint16_t>(out);
}

// Counts the rows from the head's first raster, one nozzle pitch apart, that have been stored.
// With first raster 100, pitch 4 and last raster 111 these are 100, 104 and 108, so 3 rows. The
// size estimates and SendRasterCommand all use this count, so they must keep sharing it.
int32_t FbPassRows(const UNI_FB_GLOBAL* fb, const HEAD_REC* head)
{
    int64_t rows = rowsOfPhase(passData(fb));
    const int32_t p = fb->init.nozzlePitch < 1 ? 1 : fb->init.nozzlePitch;
    const int64_t reachable = (static_cast<int64_t>(fb->lastRasterStored) - head->firstRaster) / p + 1;
    rows = std::min(rows, std::max<int64_t>(reachable, 0));
    return static_cast<int32_t>(std::min<int64_t>(rows, head->nozzleCount));
}

// Finds the byte window that covers the printable rows of the plane: the smallest leading and the
// smallest trailing blank among them. The window is stored in the head and `position` receives its
// left edge. The result is the uncompressed size, rows times window bytes.
uint32_t GetDataSize(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* position)
{
    const INIT_REC& init = fb->init;
    const FB_DATA_REC& data = passData(fb);
    const int32_t rowLength = static_cast<int32_t>(init.rowLength);
    uint32_t leading = init.rowLength;
    uint32_t trailing = init.rowLength;
    bool contributed = false;
    const int32_t active = std::min(data.a + data.b + data.c + data.e, head->nozzleCount);
    for (int32_t n = 0; n < active; ++n) {
        const NOZZLE_REC& nozzle = head->nozzles[n];
        if (!printsPlane(fb, nozzle, plane))
            continue;
        const RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle.raster + init.planeOffset[plane]);
        contributed = true;
        leading = std::min(leading, entry->leadingBlank[plane]);
        trailing = std::min(trailing, entry->trailingBlank[plane]);
    }
    // The first pass sends plane 0 from the left edge over the limited width even if no nozzle
    // prints there. FBCheckHeadData reports data for the same pass, otherwise it would not get
    // this far.
    if (fb->passCounter == 0 && plane == 0 && fb->command.rasterWidthLimit) {
        leading = 0;
        trailing = init.rowLength > fb->command.rasterWidthLimit ? init.rowLength - fb->command.rasterWidthLimit : 0;
        contributed = true;
    }
    // The early return below must leave an empty window, since SendPerColorCommands skips a plane
    // by dataBytes being 0.
    head->dataStart = init.rowLength;
    head->dataEndSkip = 0;
    head->dataBytes = 0;
    *position = 0;
    if (!contributed || leading >= init.rowLength)
        return 0;
    const int32_t p = interleave(fb);
    const int32_t a = init.alignmentUnit < 1 ? 1 : static_cast<int32_t>(init.alignmentUnit);
    const int32_t dots = fb->command.positionsInDots;
    // The step the start position must fall on: interleave 2 at 2 bits per pixel gives 32 dots.
    // Unless positions are in dots, it is scaled by the resolution ratio, so 720 x 360 makes it
    // 64.
    int64_t u = static_cast<int64_t>(p) * init.bitsPerPixel * 8;
    if (!dots) {
        const int32_t r = std::min<int32_t>(init.hResolution, 720);
        const int32_t v = init.vResolution;
        u = r >= v ? u * (r / v) : u / (v / r);
    }
    int32_t start = roundDown(leading, a);
    int32_t units = Byte2Unit(start, &init, dots);
    // The start only moves left, which adds blank bytes; moving right would cut off printed ones.
    // In dots with 1 bit per pixel, interleave 2 and alignment 1, byte 5 is position 40, 8 past a
    // multiple of 16, so the start becomes byte 4 at position 32.
    while (u > 0 && units % u != 0 && start > 0) {
        int32_t next = roundDown(start - Unit2Byte(static_cast<int32_t>(units % u), &init, dots), a);
        // If the correction rounds to no bytes at all, one alignment unit is taken instead, so
        // start shrinks on each turn and the loop ends.
        if (next >= start)
            next = roundDown(start - a, a);
        start = std::max(next, 0);
        units = Byte2Unit(start, &init, dots);
    }
    // Rounding the skip down keeps extra blank bytes at the right end instead of dropping data.
    const int32_t endSkip = roundDown(trailing, a);
    const int32_t bytes = std::max(rowLength - start - endSkip, 0);
    head->dataStart = static_cast<uint32_t>(start);
    head->dataEndSkip = static_cast<uint32_t>(endSkip);
    head->dataBytes = static_cast<uint32_t>(bytes);
    *position = units;
    return static_cast<uint32_t>(FbPassRows(fb, head)) * static_cast<uint32_t>(bytes);
}

// Adds up the compressed sizes of the rows without writing them. It needs the window that
// GetDataSize has just stored in the head, and it measures rows before any masking.
uint32_t GetCompSize(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane)
{
    const int32_t rows = FbPassRows(fb, head);
    uint32_t size = 0;
    for (int32_t n = 0; n < rows; ++n) {
        const NOZZLE_REC& nozzle = head->nozzles[n];
        if (printsPlane(fb, nozzle, plane)) {
            const RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle.raster + fb->init.planeOffset[plane]);
            // A printable row without memory cannot be measured. The 0 returned here makes
            // FBCheckCompMode choose compression for a non-zero raw size.
            if (!entry->hasMemory) {
                head->compression = 1;
                return 0;
            }
            size += FB_Compress(fb, GetNozzleData(fb, head, &nozzle, plane), nullptr, head->dataBytes, 0,
                fb->setting.packBitsThreshold);
        } else {
            size += static_cast<uint32_t>(zeroRowSize(head->dataBytes, fb->setting.packBitsThreshold));
        }
    }
    return size;
}

uint32_t FBCheckCompMode(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* position)
{
    const uint32_t raw = GetDataSize(fb, head, plane, position);
    // For interleave 2 and up there is no estimate: compression is fixed and the raw size is
    // recorded.
    if (interleave(fb) >= 2) {
        head->compression = 1;
        head->size = raw;
        return raw;
    }
    const uint32_t comp = GetCompSize(fb, head, plane);
    // A tie goes to the uncompressed form. The returned value is the compressed size whichever
    // form was chosen; the choice itself is in the head.
    if (raw <= comp) {
        head->compression = 0;
        head->size = raw;
    } else {
        head->compression = 1;
        head->size = comp;
    }
    return comp;
}

// Shifts an interleaved pass right to the column its mask code starts with. With 4 passes per
// raster, 0x2222 gives 2, which adds 2 at interleave 4 and nothing at interleave 2. A code that is
// not listed leaves the position unchanged.
int32_t CalcLeftOffset(const UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t position)
{
    const int32_t p = interleave(fb);
    if (p < 2)
        return position;
    const int32_t d = passData(fb).passesPerRaster;
    const uint32_t code = head->maskCode;
    int32_t k = 0;
    if (d == 2) {
        if (code == 0x3333 || code == 0x5555)
            k = 1;
    } else if (d == 4) {
        if (code == 0x1111 || code == 0x0303)
            k = 3;
        else if (code == 0x2222 || code == 0x0C0C)
            k = 2;
        else if (code == 0x4444 || code == 0x3030)
            k = 1;
    } else if (d == 8) {
        // The place in the table gives the shift: 0x0003 is 7 columns, 0x3000 is 1.
        static const uint16_t codes[] = {0x0003, 0x000C, 0x0030, 0x00C0, 0x0300, 0x0C00, 0x3000};
        for (int32_t i = 0; i < 7; ++i)
            if (code == codes[i])
                k = 7 - i;
    }
    return position + k % p;
}

int32_t SetHPos(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t position)
{
    const int32_t step = interleave(fb) * static_cast<int32_t>(fb->init.bitsPerPixel) * 8;
    // The position is tested before the column offset is added, because the offset takes it off
    // the step on purpose.
    if (step < 1 || position % step != 0) {
        fb->status = FB_STATUS_OUTPUT;
        return 0;
    }
    const int32_t x = CalcLeftOffset(fb, head, position);
    // In this mode the position travels in the low 16 bits of the dot control command.
    if (fb->command.positionByDotSize)
        return SendDotControlCommand(fb, x & 0xFFFF);
    return SendHPosCommand(fb, x);
}

int32_t SendHorizontalCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane, int32_t* positioned, int32_t position)
{
    // Here the colour is selected first and each plane gets its own position. In the other mode
    // the position goes out once per pass, ahead of the first colour, and `positioned` is set only
    // after that succeeded.
    if (!fb->command.positionByDotSize) {
        if (!fb->command.twoHead && !SendColorCommand(fb, plane))
            return 0;
        return SetHPos(fb, head, position);
    }
    if (!*positioned) {
        if (!SetHPos(fb, head, position))
            return 0;
        *positioned = 1;
    }
    return fb->command.twoHead ? 1 : SendColorCommand(fb, plane);
}

// Replaces the caller's row pointer and length by the masked row. That row lives in fb->workRow,
// so it must be sent before the next row is masked. The low 16 bits of the nozzle flags are the
// mask code.
int32_t MaskProcess(UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, uint32_t* length, const uint8_t** row)
{
    if (!FBBitMask(*row, fb->workRow, static_cast<uint16_t>(nozzle->flags & 0xFFFF), length, &passData(fb),
            fb->init.bitsPerPixel)) {
        fb->status = FB_STATUS_FEED;
        return 0;
    }
    *row = fb->workRow;
    return 1;
}

int32_t SendRasterData(UNI_FB_GLOBAL* fb, int32_t row, HEAD_REC* head, int32_t plane)
{
    const NOZZLE_REC* nozzle = row < head->nozzleCount ? &head->nozzles[row] : nullptr;
    uint32_t length = head->dataBytes;
    const uint8_t* data = nullptr;
    if (!nozzle || !printsPlane(fb, *nozzle, plane)) {
        const FB_DATA_REC& pass = passData(fb);
        const int32_t d = pass.passesPerRaster < 1 ? 1 : pass.passesPerRaster;
        // A blank row gets the length that is left when only one in p columns is sent. With 4
        // passes and interleave 2, p is 2 and 101 bytes become 51; with interleave 1, p is 1 and
        // the length stays.
        const int32_t ratio = d / interleave(fb) < 1 ? 1 : d / interleave(fb);
        const int32_t p = d / ratio < 1 ? 1 : d / ratio;
        const bool masked = head->maskCode != 0xFFFF || (nozzle && (nozzle->flags & 0xFFFF) != 0xFFFF);
        if (masked)
            length = (length + p - 1) / p;
        data = fb->blankRow;
    } else {
        data = GetNozzleData(fb, head, nozzle, plane);
        if ((head->maskCode != 0xFFFF || (nozzle->flags & 0xFFFF) != 0xFFFF) && !MaskProcess(fb, nozzle, &length, &data))
            return 0;
    }
    // Compression comes after masking because it must see the bytes that are really sent. The
    // separate output row leaves the buffered raster unchanged.
    if (head->compression) {
        length = FB_Compress(fb, data, fb->compressionRow, length, 1, fb->setting.packBitsThreshold);
        data = fb->compressionRow;
    }
    return SendRasterCommandData(fb, head, length, data, row);
}

int32_t SendRasterCommand(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t plane)
{
    const int32_t density = PassDensity(fb);
    const int32_t rows = FbPassRows(fb, head);
    if (density < 0)
        return 0;
    fb->refusedInPass = 0;
    // The command head announces `rows`, so the loop below has to send exactly that many, blank
    // ones included.
    if (!SendRasterCommandHead(fb, head, density, rows, plane))
        return 0;
    for (int32_t n = 0; n < rows; ++n)
        if (!SendRasterData(fb, n, head, plane))
            return 0;
    // The flag was cleared before the head was sent, so a refusal seen here belongs to this
    // command and fails it even though the calls themselves succeeded.
    if (fb->refusedInPass) {
        fb->refusedInPass = 0;
        fb->status = FB_STATUS_OUTPUT;
        return 0;
    }
    // Read by ActuatePrint, which acknowledges only after something has been printed.
    fb->printedSinceAck = 1;
    return 1;
}

int32_t SendPerColorCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    int32_t positioned = 0;
    for (int32_t k = 0; k < fb->init.planeCount; ++k) {
        const auto plane = static_cast<int32_t>(fb->init.planeOrder[k]);
        if (plane < 0 || plane >= FB_MAX_PLANES)
            return 0;
        // One head record serves all planes in turn, so the window of the previous plane is
        // cleared first.
        head->dataStart = head->dataEndSkip = head->dataBytes = 0;
        int32_t position = 0;
        FBCheckCompMode(fb, head, plane, &position);
        // A plane without bytes costs nothing: no colour, no position and no carriage return.
        if (head->dataBytes == 0)
            continue;
        if (!SendHorizontalCommands(fb, head, plane, &positioned, position) || !SendRasterCommand(fb, head, plane)
            || !SendCRCommand(fb))
            return 0;
    }
    return 1;
}

// The paper moves only forward. The target is the head's first raster plus the top margin, or plus
// the override when that is 1 or more; a target behind the current position fails the pass.
int32_t ActuatePrint(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    const int64_t target = fb->init.verticalTargetOverride >= 1
        ? static_cast<int64_t>(fb->init.verticalTargetOverride) + head->firstRaster
        : static_cast<int64_t>(static_cast<int16_t>(fb->init.topMargin)) + head->firstRaster;
    const int64_t move = target - fb->verticalPosition;
    if (move < 0 || move > INT32_MAX) {
        fb->status = FB_STATUS_PASS_STRUCTURE;
        return 0;
    }
    if (move > 0)
        return SendVPosCommand(fb, static_cast<int32_t>(move));
    // Reached only when no feed is needed. In ack mode 2 an acknowledge then separates this pass
    // from data already printed at the same position.
    if (fb->command.ackMode == 2 && fb->printedSinceAck) {
        if (!SendACKCommand(fb))
            return 0;
        fb->printedSinceAck = 0;
    }
    return 1;
}

int32_t SendPerPageCommands(UNI_FB_GLOBAL* fb, HEAD_REC*)
{
    switch (fb->command.perPageModeForm) {
    case 0: break;
    case 1: if (!SendFBPrintModeCommand(fb)) return 0; break;
    case 2: if (!SendFBPrintModeCommand2(fb)) return 0; break;
    // An unknown form stops the pass before any graphics are sent.
    default: return 0;
    }
    if (fb->command.dotSizePerPage && !SendDotControlCommand(fb, 0))
        return 0;
    if (fb->command.twoHead && !SendRaster2HeadCommand(fb))
        return 0;
    return 1;
}

// Looks ahead over p head positions for a raster with data in a plane other than 0.
// SendGraphicCommands calls it on every p-th pass, so one decision serves that whole group of
// passes.
int32_t SetExtMonoMode(UNI_FB_GLOBAL* fb)
{
    const int32_t p = fb->init.nozzlePitch;
    const FB_DATA_REC& data = passData(fb);
    const int32_t nozzles = data.a + data.b + data.c + data.e;
    bool colour = false;
    for (int32_t k = 0; k < p && !colour; ++k) {
        int32_t feed = 0;
        if (!FbTGetMove(fb, fb->passNumber + 1, fb->passNumber + k + 1, fb->phaseIndex, &feed))
            return 0;
        const int64_t first = static_cast<int64_t>(fb->head->firstRaster) + feed;
        for (int32_t n = 0; n < nozzles && !colour; ++n) {
            const int64_t raster = first + static_cast<int64_t>(n) * p;
            // Rasters past the page bottom are not expected, nor, while flushing, those after the
            // last stored one. Any other missing raster makes the method fail, since its colour is
            // unknown.
            if (raster >= fb->init.pageBottom || (fb->setting.flushing && raster > fb->lastRasterStored))
                break;
            const RASTERIDX_REC* entry = FB_IndexSearch(fb, static_cast<int32_t>(raster));
            if (!entry)
                return 0;
            for (int32_t j = 1; j < fb->init.planeCount; ++j)
                if (!entry->empty[j])
                    colour = true;
        }
    }
    return SendExtMonoModeCommand(fb, colour ? 0 : 1, fb->setting.extMonoMode & 0xFF);
}

int32_t SendGraphicCommands(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    if (!fb->perPageSent) {
        if (!SendPerPageCommands(fb, head))
            return 0;
        // Set only after success, so a failed attempt is made again with the next pass.
        fb->perPageSent = 1;
    }
    const int32_t p = fb->init.nozzlePitch;
    if (fb->setting.extMonoMode != -1 && fb->init.planeCount > 1 && p > 0 && fb->passNumber % p == 0
        && !SetExtMonoMode(fb))
        return 0;
    // The feed must come before the planes, which all print at the same vertical position. The
    // direction alternates with the pass counter: 1 on even passes, 0 on odd ones.
    if (!ActuatePrint(fb, head) || !SendDirectionCommand(fb, fb->passCounter % 2 == 0 ? 1 : 0)
        || !SendPerColorCommands(fb, head))
        return 0;
    if (fb->command.ackMode == 1 && !SendACKCommand(fb))
        return 0;
    return 1;
}

int32_t FBCheckHeadData(UNI_FB_GLOBAL* fb, HEAD_REC* head, int32_t* hasData)
{
    *hasData = 0;
    const INIT_REC& init = fb->init;
    const uint32_t referencePlane = init.planeOrder[0] < FB_MAX_PLANES ? init.planeOrder[0] : 0;
    const int64_t low = static_cast<int64_t>(init.firstPrintableOffset) - init.planeOffset[referencePlane];
    // While flushing, rows beyond the last stored raster are not waited for; otherwise everything
    // up to the page bottom is expected.
    const int64_t bottom = fb->setting.flushing ? static_cast<int64_t>(fb->lastRasterStored) + 1 : init.pageBottom;
    for (int32_t j = 0; j < init.planeCount; ++j)
        for (int32_t n = 0; n < head->nozzleCount; ++n) {
            const NOZZLE_REC& nozzle = head->nozzles[n];
            if (nozzle.flags & FB_NOZZLE_BLANK)
                continue;
            const int64_t rr = static_cast<int64_t>(nozzle.raster) + init.planeOffset[j];
            const RASTERIDX_REC* entry = FB_IndexSearch(fb, static_cast<int32_t>(rr));
            if (!entry) {
                // Only a missing raster within the printable range holds the pass back. Nozzles
                // above or below it are skipped.
                if (rr >= low && rr < bottom) {
                    fb->status = FB_STATUS_PASS_NOT_READY;
                    return 0;
                }
                continue;
            }
            // The loop goes on after finding data, because a later nozzle may still lack its
            // raster.
            if (!entry->empty[j] && !entry->done[j])
                *hasData = 1;
        }
    if (fb->passCounter == 0 && fb->command.rasterWidthLimit)
        *hasData = 1;
    return 1;
}

// A return of 0 can mean the page is finished, more rasters are needed or an error occurred; the
// caller has to tell them apart by fb->status.
int32_t FbRead(UNI_FB_GLOBAL* fb)
{
    fb->status = FB_STATUS_NONE;
    if (fb->setting.flushing && IsAllBuffFlashed(fb)) {
        fb->status = FB_STATUS_PAGE_DONE;
        return 0;
    }
    // The head moves on at the start of the next call, not at the end of this one. A pass that was
    // not ready therefore keeps its head position and is tried again.
    if (fb->nextPassPending) {
        if (!FBSetNextHead2(fb))
            return 0;
        fb->nextPassPending = 0;
    }
    HEAD_REC* head = FBGetCurrentHead2(fb, fb->head);
    if (!head)
        return 0;
    int32_t hasData = 0;
    if (!FBCheckHeadData(fb, head, &hasData))
        return 0;
    fb->bufferClass = FBGetBuffOffset(fb, head->firstRaster);
    if (hasData && !SendGraphicCommands(fb, head))
        return 0;
    // Runs for an empty pass too, so the buffer and the head advance even when nothing was sent.
    DisposeBuffer(fb, head);
    fb->nextPassPending = 1;
    return 1;
}

}  // extern "C"
