// Raster buffers and their index.
#include "RasterBuffer.h"

#include "EclCommand.h"
#include "HostServices.h"
#include "PassDriver.h"
#include "PassOutput.h"
#include "PassPreparation.h"
#include "PhaseRecords.h"

#include <cstring>

namespace {

// Holds incoming rasters in memory until the passes have printed them. FbStoreBlock takes a buffer
// for each raster and has its planes shifted into place; passes read them through GetNozzleData,
// and DisposeBuffer notes what was printed and frees finished buffers. The index is split into
// nozzlePitch groups, each filled as a ring in raster order, which lets FB_IndexSearch compute a
// slot instead of searching. When a ring is full, GetFreeBuffer prints passes until its next slot
// is free. GetBuffer must have succeeded before rasters are stored.
constexpr int64_t kMemoryCeiling = int64_t(1) << 30;
// A write that would need more passes than this to free one buffer is given up.
constexpr int32_t kMaxPassesPerWait = 1 << 16;

// The % operator takes the sign of the value, so -1 % 4 is -1; here it becomes 3, which can serve
// as a slot number.
int32_t nonNegativeMod(int64_t value, int64_t modulus)
{
    const int64_t r = value % modulus;
    return static_cast<int32_t>(r < 0 ? r + modulus : r);
}

// Entries per group. A result of 0 tells the searches that there is nothing to look in.
int32_t groupSize(const UNI_FB_GLOBAL* fb)
{
    const int32_t p = fb->init.nozzlePitch;
    return p > 0 ? fb->indexCount / p : 0;
}

int32_t referencePlaneOffset(const UNI_FB_GLOBAL* fb)
{
    const uint32_t plane = fb->init.planeOrder[0];
    return plane < FB_MAX_PLANES ? fb->init.planeOffset[plane] : 0;
}

// Maps a stored plane to the input plane that feeds it. For colorDef 1, planes 0, 1, 2, 3 read
// inputs 3, 0, 1, 2; for colorDef 2, plane 3 reads input 4 and input 3 is left out.
uint32_t inputPlane(uint32_t colorDef, int32_t j)
{
    if (colorDef == 1 || colorDef == 3 || (colorDef >= 5 && colorDef <= 17))
        return j == 0 ? 3 : (j <= 3 ? static_cast<uint32_t>(j - 1) : static_cast<uint32_t>(j));
    if (colorDef == 2)
        return j <= 2 ? static_cast<uint32_t>(j) : static_cast<uint32_t>(j + 1);
    return static_cast<uint32_t>(j);
}

uint8_t reversePixels(uint8_t x, uint32_t bitsPerPixel)
{
    // Two-bit pixels change places as pairs and keep the order of their own bits, so 0x1B becomes
    // 0xE4. Reversing single bits would alter the pixel values.
    if (bitsPerPixel == 2)
        return static_cast<uint8_t>(((x & 0x03) << 6) | ((x & 0x0C) << 2) | ((x & 0x30) >> 2) | ((x & 0xC0) >> 6));
    uint8_t y = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (x & (1u << bit))
            y |= static_cast<uint8_t>(0x80u >> bit);
    return y;
}

// Zero counts from a row's start to its first non-zero source byte and after its last one. Both
// ends are searched a word at a time from the outside in, so a row with ink is passed over
// only where its margins are blank.
void countBlanks(const uint8_t* source, uint32_t bytes, uint32_t before, uint32_t fill, uint32_t rowLength,
    uint32_t* leading, uint32_t* trailing, uint8_t* empty)
{
    uint32_t first = 0;
    while (first + 8 <= bytes) {
        // The copy allows a read at any alignment, and testing for zero does not depend on byte
        // order.
        uint64_t word;
        std::memcpy(&word, source + first, 8);
        if (word)
            break;
        first += 8;
    }
    while (first < bytes && !source[first])
        ++first;
    // Also true for a source of no bytes. An empty row counts as blank over its full length from
    // both ends.
    if (first == bytes) {
        *leading = *trailing = rowLength;
        *empty = 1;
        return;
    }
    uint32_t end = bytes;  // one past the last non-zero byte
    while (end >= first + 8) {
        uint64_t word;
        std::memcpy(&word, source + end - 8, 8);
        if (word)
            break;
        end -= 8;
    }
    // Needs no lower bound, since the byte at first is known to be non-zero. For source bytes 0,
    // 5, 0, 0 with before = 2 and fill = 1, first is 1 and end is 2, giving 3 leading and 2 + 1 =
    // 3 trailing zeros.
    while (!source[end - 1])
        --end;
    *leading = before + first;
    *trailing = (bytes - end) + fill;
    *empty = 0;
}

}  // namespace

extern "C" {

int32_t GetBuffer(UNI_FB_GLOBAL* fb, uint32_t rowLength)
{
    int64_t n = 0;
    // The phase with the largest sum sets the size for all of them. A sum of 90 with pitch 4 gives
    // 360 entries, 90 for each group.
    for (const FB_DATA_REC& data : fb->passData) {
        const int64_t count = static_cast<int64_t>(data.a) + data.b + data.c + data.e;
        if (count > n)
            n = count;
    }
    const int32_t p = fb->init.nozzlePitch;
    // The search cursors are one per buffer class.
    if (p < 1 || p > FB_SEARCH_CURSORS || n < 1 || n * p > INT32_MAX)
        return 0;
    const int32_t entries = static_cast<int32_t>(n * p);
    // Only the count is kept in this mode; with no index, FB_IndexSearch and FB_SpaceSearch return
    // null.
    if (fb->setting.noBuffer) {
        fb->indexCount = entries;
        return 1;
    }
    const int64_t r = static_cast<int64_t>(fb->init.planeCount) * rowLength + fb->init.rowPadding;
    // The work rows are larger than the data by an eighth plus 64 bytes. Sizes are computed in 64
    // bits and checked before they are narrowed for the allocator.
    const int64_t work = r + 64 + r / 8;
    const int64_t row = static_cast<int64_t>(rowLength) + 64 + rowLength / 8;
    if (work > INT32_MAX || row > INT32_MAX)
        return 0;
    fb->workRow = static_cast<uint8_t*>(MyMemAlloc(static_cast<int32_t>(work), 7));
    fb->compressionRow = static_cast<uint8_t*>(MyMemAlloc(static_cast<int32_t>(row), 7));
    fb->blankRow = static_cast<uint8_t*>(MyMemAlloc(static_cast<int32_t>(row), 7));
    if (!fb->workRow || !fb->compressionRow || !fb->blankRow)
        return 0;
    return FB_BuffInit(fb, entries, r);
}

int32_t FB_BuffInit(UNI_FB_GLOBAL* fb, int32_t entries, int64_t rasterBytes)
{
    if (entries < 1 || rasterBytes < 1) {
        fb->status = FB_STATUS_NO_MEMORY;
        return 0;
    }
    auto* index = static_cast<RASTERIDX_REC*>(
        MyMemAlloc(static_cast<int32_t>(static_cast<int64_t>(entries) * sizeof(RASTERIDX_REC)), 7));
    if (!index) {
        fb->status = FB_STATUS_NO_MEMORY;
        return 0;
    }
    // Stored before the next step can fail, so that FbFreeRasterBuffers can still find the index.
    fb->index = index;
    fb->indexCount = entries;
    // There is no spill file, so all entries must fit under the ceiling.
    if (entries > kMemoryCeiling / rasterBytes) {
        fb->status = FB_STATUS_NO_MEMORY;
        return 0;
    }
    // The product cannot exceed the ceiling of 2^30, so the narrowing is exact.
    auto* block = static_cast<uint8_t*>(MyMemAlloc(static_cast<int32_t>(entries * rasterBytes), 7));
    if (!block) {
        fb->status = FB_STATUS_NO_MEMORY;
        return 0;
    }
    for (int32_t i = 0; i < entries; ++i) {
        index[i].area = block + i * rasterBytes;
        index[i].hasMemory = 1;
        index[i].isFree = 1;
    }
    // All areas are slices of one block. Marking a single owner makes FbFreeRasterBuffers release
    // it once.
    index[0].ownsBlock = 1;
    return 1;
}

// The block goes first, because the owner mark that leads to it is in the index.
void FbFreeRasterBuffers(UNI_FB_GLOBAL* fb)
{
    if (fb->index)
        for (int32_t i = 0; i < fb->indexCount; ++i)
            if (fb->index[i].ownsBlock)
                FB_MemFree(fb->index[i].area);
    FB_MemFree(fb->index);
    fb->index = nullptr;
    fb->indexCount = 0;
}

// Finds the slot by arithmetic from the raster in slot 0 of the group. This holds as long as a
// group receives its rasters in order, nozzlePitch apart and without gaps.
RASTERIDX_REC* FB_IndexSearch(const UNI_FB_GLOBAL* fb, int32_t raster)
{
    const int32_t g = groupSize(fb);
    if (!fb->index || g < 1)
        return nullptr;
    const int32_t p = fb->init.nozzlePitch;
    const int32_t k = FBGetBuffOffset(fb, raster);
    RASTERIDX_REC* group = fb->index + static_cast<int64_t>(k) * g;
    const int64_t span = static_cast<int64_t>(g) * p;
    // With 4 slots and pitch 2 the span is 8. If slot 0 holds raster 8, raster 12 gives 4 + 8 - 0
    // = 12, then 12 / 2 = 6, then slot 2. Adding the span keeps the difference positive.
    const int64_t distance = nonNegativeMod(raster, span) + span - nonNegativeMod(group[0].raster, span);
    const int32_t slot = nonNegativeMod(distance / p, g);
    RASTERIDX_REC* entry = group + slot;
    // The slot may be free or still hold a raster from another round of the ring, so the number
    // must be compared.
    return !entry->isFree && entry->raster == raster ? entry : nullptr;
}

// Tries the next slot of the ring and no other, even if others are free, because FB_IndexSearch
// depends on that order. On failure the cursor stays put and a retry meets the same slot. On
// success it has moved, so the caller must fill the entry.
RASTERIDX_REC* FB_SpaceSearch(UNI_FB_GLOBAL* fb, int32_t raster)
{
    const int32_t g = groupSize(fb);
    if (!fb->index || g < 1)
        return nullptr;
    const int32_t k = FBGetBuffOffset(fb, raster);
    const int32_t slot = nonNegativeMod(static_cast<int64_t>(fb->searchCursor[k]) + 1, g);
    RASTERIDX_REC* entry = fb->index + static_cast<int64_t>(k) * g + slot;
    if (!entry->isFree) {
        if (!ReCheckDataEmpty(fb, entry))
            return nullptr;
        entry->isFree = 1;
    }
    fb->searchCursor[k] = slot;
    return entry;
}

// With wait set, each failed try runs one pass through FbRead, which may free the slot. If FbRead
// fails, the status is left as it stands for the caller to examine.
RASTERIDX_REC* GetFreeBuffer(UNI_FB_GLOBAL* fb, int32_t raster, int32_t wait)
{
    for (int32_t attempt = 0; attempt < kMaxPassesPerWait; ++attempt) {
        if (RASTERIDX_REC* entry = FB_SpaceSearch(fb, raster))
            return entry;
        if (!wait) {
            fb->status = FB_STATUS_NO_BUFFER;
            return nullptr;
        }
        if (!FbRead(fb))
            return nullptr;
    }
    fb->status = FB_STATUS_NO_BUFFER;
    return nullptr;
}

int32_t SaveDataToMem(uint8_t* row, uint32_t rowLength, const uint8_t* source, uint32_t leftBlank, uint32_t bytes,
    int32_t shift, uint32_t* leading, uint32_t* trailing, uint8_t* empty)
{
    if (shift < 0)
        return 0;
    // The shift is split into whole bytes and bits: shift 11 with 2 blank bytes gives b = 3 and
    // before = 3, and 10 data bytes then use 14. The extra byte takes the bits pushed out of the
    // last one.
    const uint32_t b = static_cast<uint32_t>(shift) % 8;
    const uint64_t before = static_cast<uint64_t>(shift) / 8 + leftBlank;
    const uint64_t used = before + bytes + (b ? 1 : 0);
    if (used > rowLength)
        return 0;
    // One pass over the row: the blank margins are cleared, the data written between them.
    std::memset(row, 0, static_cast<size_t>(before));
    uint8_t* out = row + before;
    if (b == 0) {
        std::memcpy(out, source, bytes);
    } else if (bytes > 0) {
        // With b = 3 a single source byte 0xFF becomes 0x1F followed by 0xE0.
        out[0] = static_cast<uint8_t>(source[0] >> b);
        for (uint32_t i = 1; i < bytes; ++i)
            out[i] = static_cast<uint8_t>((source[i - 1] << (8 - b)) | (source[i] >> b));
        out[bytes] = static_cast<uint8_t>(source[bytes - 1] << (8 - b));
    } else {
        // The spill byte is counted in used even without data, so the clearing of the tail would
        // miss it.
        out[0] = 0;
    }
    std::memset(row + used, 0, static_cast<size_t>(rowLength - used));
    countBlanks(source, bytes, static_cast<uint32_t>(before), static_cast<uint32_t>(rowLength - used), rowLength,
        leading, trailing, empty);
    return 1;
}

int32_t SaveDataToMemRev(uint8_t* row, uint32_t rowLength, uint32_t leftPadding, uint32_t bitsPerPixel,
    const uint8_t* source, uint32_t leftBlank, uint32_t bytes, int32_t shift, uint32_t* leading, uint32_t* trailing,
    uint8_t* empty)
{
    if (shift < 0)
        return 0;
    const uint32_t b = static_cast<uint32_t>(shift) % 8;
    const uint64_t before = static_cast<uint64_t>(leftPadding) + leftBlank;
    const uint64_t used = before + bytes + static_cast<uint64_t>(shift) / 8;
    if (used > rowLength || (b && used + 1 > rowLength && bytes))
        return 0;
    // The row must be zero beforehand, because with a bit shift neighbouring source bytes are ORed
    // into the same row byte.
    std::memset(row, 0, rowLength);
    // Written from the row's last byte toward its first.
    const int64_t end = static_cast<int64_t>(rowLength) - 1 - static_cast<int64_t>(before);
    for (uint32_t i = 0; i < bytes; ++i) {
        const uint8_t y = reversePixels(source[i], bitsPerPixel);
        const int64_t at = end - i;
        if (b == 0) {
            row[at] = y;
            continue;
        }
        row[at] |= static_cast<uint8_t>(y >> b);
        // The first source byte can land in the row's last byte, and its spill would then fall
        // outside the row.
        if (at + 1 < static_cast<int64_t>(rowLength))
            row[at + 1] |= static_cast<uint8_t>(y << (8 - b));
    }
    // The counts are taken in source order, but the source starts at the right end of the row, so
    // they change places.
    uint32_t first = 0;
    uint32_t last = 0;
    countBlanks(source, bytes, static_cast<uint32_t>(before), static_cast<uint32_t>(rowLength - used), rowLength,
        &first, &last, empty);
    *leading = last;
    *trailing = first;
    return 1;
}

int32_t FB_BuffWrite(UNI_FB_GLOBAL* fb, RASTERIDX_REC* entry, const uint8_t* source, uint32_t leftBlank,
    uint32_t bytes, int32_t plane, int32_t shift)
{
    const uint32_t rowLength = fb->init.rowLength;
    uint8_t* row = entry->area + static_cast<int64_t>(plane) * rowLength;
    const int32_t ok = fb->setting.mirror
        ? SaveDataToMemRev(row, rowLength, fb->init.leftPadding, fb->init.bitsPerPixel, source, leftBlank, bytes, shift,
              &entry->leadingBlank[plane], &entry->trailingBlank[plane], &entry->empty[plane])
        : SaveDataToMem(row, rowLength, source, leftBlank, bytes, shift, &entry->leadingBlank[plane],
              &entry->trailingBlank[plane], &entry->empty[plane]);
    if (!ok) {
        fb->status = FB_STATUS_ROW_TOO_LONG;
        return 0;
    }
    // Without leftSplit the row is treated as starting at its first byte, whatever blanks were
    // found.
    if (!fb->setting.leftSplit)
        entry->leadingBlank[plane] = 0;
    return 1;
}

int32_t Write1Raster(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, uint32_t index, RASTERIDX_REC* entry,
    int32_t blank)
{
    const INIT_REC& init = fb->init;
    const int64_t rr = static_cast<int64_t>(block->firstRaster) + index;
    for (int32_t j = 0; j < init.planeCount; ++j) {
        // A blank raster does not look at the block's planes, which is why FillBlankLines can pass
        // none.
        if (blank) {
            entry->empty[j] = 1;
            entry->leadingBlank[j] = entry->trailingBlank[j] = init.rowLength;
            if (entry->hasMemory)
                std::memset(entry->area + static_cast<int64_t>(j) * init.rowLength, 0, init.rowLength);
            continue;
        }
        const uint32_t input = inputPlane(init.colorDef, j);
        const uint8_t* source = input < FB_MAX_PLANES ? block->planes[input] : nullptr;
        if (!source) {
            fb->status = FB_STATUS_ROW_TOO_LONG;
            return 0;
        }
        source += static_cast<int64_t>(index) * block->dataBytes;
        // Rasters of one parity move by plus the plane's shift, the others by minus it. With a
        // base of 16, no left shift and a plane shift of 3, they land at 19 and 13.
        const int32_t same = (rr % 2) == init.parityReference;
        const int32_t shift = init.baseShift + static_cast<int32_t>(init.leftShift)
            + (same ? init.planeShift[j] : -init.planeShift[j]);
        if (!FB_BuffWrite(fb, entry, source, block->leftBlankBytes, block->dataBytes, j, shift))
            return 0;
    }
    if (IsDataExist(fb, entry))
        fb->bufferClass = FBGetBuffOffset(fb, static_cast<int32_t>(rr));
    // While the tracked raster is not past the top of the pass, blank rasters give their buffer
    // back at once. The ring cursor has already moved on, so the slot order is kept.
    if (fb->setting.topTrackingMode == 1 && fb->topTrackingRaster <= fb->passTopRaster) {
        if (!IsDataExist(fb, entry))
            entry->isFree = 1;
        else
            fb->topTrackingRaster = static_cast<int32_t>(rr);
    }
    return 1;
}

int32_t IsDataExist(const UNI_FB_GLOBAL* fb, const RASTERIDX_REC* entry)
{
    for (int32_t j = 0; j < fb->init.planeCount; ++j)
        if (!entry->empty[j])
            return 1;
    return 0;
}

// Two conditions must hold: every plane is done and all sixteen mask bits are set. DisposeBuffer
// supplies both as passes finish, and FbStoreBlock presets them for what will not be printed.
int32_t ReCheckDataEmpty(const UNI_FB_GLOBAL* fb, const RASTERIDX_REC* entry)
{
    for (int32_t j = 0; j < fb->init.planeCount; ++j)
        if (!entry->done[j])
            return 0;
    return entry->printedMask == 0xFFFF ? 1 : 0;
}

int32_t IsAllBuffFlashed(const UNI_FB_GLOBAL* fb)
{
    for (int32_t i = 0; i < fb->indexCount; ++i)
        if (!fb->index[i].isFree)
            return 0;
    return 1;
}

// Whatever has no data to print yields the shared blank row, so callers need no special case.
// Other results point into the raster's buffer and hold until that buffer is reused.
const uint8_t* GetNozzleData(const UNI_FB_GLOBAL* fb, const HEAD_REC* head, const NOZZLE_REC* nozzle, int32_t plane)
{
    if (!nozzle || (nozzle->flags & FB_NOZZLE_BLANK))
        return fb->blankRow;
    // Planes sit at different heights, so one nozzle row takes each plane from a different raster.
    const int32_t offset = plane < FB_MAX_PLANES ? fb->init.planeOffset[plane] : 0;
    const RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle->raster + offset);
    if (!entry || !entry->hasMemory || entry->empty[plane] || entry->done[plane])
        return fb->blankRow;
    return entry->area + static_cast<int64_t>(plane) * fb->init.rowLength + head->dataStart;
}

// Belongs after the pass has been output, since it can free the buffers that the pass reads.
void DisposeBuffer(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    for (int32_t n = 0; n < head->nozzleCount; ++n) {
        NOZZLE_REC& nozzle = head->nozzles[n];
        RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle.raster);
        if (entry && !(nozzle.flags & FB_NOZZLE_BLANK))
            entry->printedMask |= static_cast<uint16_t>(nozzle.flags & 0xFFFF);
        if (!(nozzle.flags & FB_NOZZLE_BLANK) && (nozzle.flags & FB_NOZZLE_COMPLETES)) {
            // Uses the same plane offsets as GetNozzleData, so the planes of one raster can become
            // done in different passes.
            for (int32_t j = 0; j < fb->init.planeCount; ++j)
                if (RASTERIDX_REC* other = FB_IndexSearch(fb, nozzle.raster + fb->init.planeOffset[j]))
                    other->done[j] = 1;
            // Only the nozzle's own raster is released here. One completed through another plane's
            // offset is picked up when FB_SpaceSearch reaches its slot.
            if (entry && ReCheckDataEmpty(fb, entry))
                entry->isFree = 1;
        }
        nozzle.entry = nullptr;
    }
}

int32_t FbStoreBlock(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, int32_t wait, int32_t blank)
{
    const INIT_REC& init = fb->init;
    const int32_t reference = referencePlaneOffset(fb);
    for (uint32_t i = 0; i < block->rasterCount; ++i) {
        const int64_t wide = static_cast<int64_t>(block->firstRaster) + i;
        if (wide > INT32_MAX)
            return 0;
        const auto r = static_cast<int32_t>(wide);
        RASTERIDX_REC* entry = GetFreeBuffer(fb, r, wait);
        if (!entry)
            return 0;
        // The entry is marked as taken before Write1Raster runs, because that may free it again.
        entry->raster = r;
        entry->isFree = 0;
        // While flushing, the bottom is the raster right after the last one stored, so rasters
        // added then start with a full mask.
        const int32_t bottom = fb->setting.flushing ? fb->lastRasterStored + 1 : init.pageBottom;
        // Rasters outside the printable range start as if all their passes were over; otherwise
        // their slots could block the ring.
        entry->printedMask = (r < init.firstPrintableOffset - reference || r >= bottom) ? 0xFFFF : 0;
        for (int32_t j = 0; j < FB_MAX_PLANES; ++j) {
            entry->leadingBlank[j] = entry->trailingBlank[j] = 0;
            // Planes not in use are done from the start, and so are those whose first raster lies
            // further down. With a plane offset of 8 and the other terms 0, rasters 0 to 7 are
            // done for that plane.
            entry->done[j] = (j >= init.planeCount || init.planeOffset[j] + init.firstPrintableOffset - reference > r);
        }
        const int32_t asBlank = r < init.firstPrintableOffset || r < init.blankBelowBound || blank > 0;
        if (!Write1Raster(fb, block, i, entry, asBlank))
            return 0;
        // Advanced per raster, so after a failure it still names the last one stored completely.
        fb->lastRasterStored = r;
    }
    return 1;
}

// Keeps the raster sequence unbroken, as the slot arithmetic requires. If raster 9 was stored last
// and the block starts at 15, the gap is 5 and rasters 10 to 14 are stored blank. A gap of zero or
// less needs nothing.
int32_t FillBlankLines(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block, int32_t wait)
{
    const int64_t gap = static_cast<int64_t>(block->firstRaster) - (static_cast<int64_t>(fb->lastRasterStored) + 1);
    if (gap <= 0)
        return 1;
    INPUT_RASTER_2 blanks{};
    blanks.firstRaster = static_cast<uint32_t>(fb->lastRasterStored + 1);
    blanks.rasterCount = static_cast<uint32_t>(gap);
    return FbStoreBlock(fb, &blanks, wait, 1);
}

int32_t FbFlash(UNI_FB_GLOBAL* fb, int32_t wait)
{
    fb->setting.flushing = 1;
    // Without waiting, only the flushing mark is set, and the passes are left to later calls.
    if (!wait)
        return 1;
    // Each pass frees at least its completed rasters, and the page ends at status 9.
    for (int64_t passes = 0; passes < (int64_t(1) << 24); ++passes) {
        if (FbRead(fb))
            continue;
        // FbRead returns 0 both at the end of the page and on an error; the status tells them
        // apart.
        if (fb->status != FB_STATUS_PAGE_DONE)
            return 0;
        if (fb->setting.restartAfterFlush && !FbHotContinue(fb))
            return 0;
        if (fb->setting.formFeedAtEnd && !SendFormFeedCommand(fb))
            return 0;
        return 1;
    }
    return 0;
}

}  // extern "C"
