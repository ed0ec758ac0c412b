// The eight exported entry points. Each answers 1 for success and 0 for failure; the reason of
// a failure stays in the instance's status.
#include <linewright/Linewright.h>

#include "ConfigAnalysis.h"
#include "HostServices.h"
#include "PassDriver.h"
#include "PhaseRecords.h"
#include "RasterBuffer.h"
#include "WeaveMask.h"
#include "RasterInput.h"

#include <algorithm>
#include <cstring>

namespace {

// Carries an instance from the caller's arguments through writing to release. FbInit2 analyses the
// arguments, builds the phases, masks and buffers and hands out the handle only when the whole
// chain succeeded; FbWrite2 then feeds raster blocks or flushes, and FbEnd gives the instance
// back. FbInit and FbWrite are shorter forms that forward to these. FB_MemSize runs the same
// analysis but stops before the buffers are built, computes its figures from the result and
// releases the temporary instance.
int64_t largestNozzleCount(const UNI_FB_GLOBAL* fb)
{
    int64_t n = 0;
    for (const FB_DATA_REC& data : fb->passData)
        n = std::max<int64_t>(n, static_cast<int64_t>(data.a) + data.b + data.c + data.e);
    return n;
}

// Phase records, limits, mask tables and buffers of a fresh instance, then the first pass.
int32_t buildInstance(UNI_FB_GLOBAL* fb)
{
    // The chain stops at the first failure and leaves the partly built instance to FbInit2, which
    // releases it.
    if (!GetHeadElementRec(fb) || !FbBuildPhaseRecords(fb) || !SetInitAdd(fb, fb->init.nozzlePitch)
        || !FbGetMaskTable(fb, fb->init.bitsPerPixel) || !GetBuffer(fb, fb->init.rowLength))
        return 0;
    // The copy comes after SetInitAdd, so the restart records already hold the computed start
    // rasters, limits and simulated positions.
    if (!FbCopyPhaseRecords(fb->restartPhases, fb->phases))
        return 0;
    fb->savedPageLength = fb->init.pageLength;
    fb->savedPageBottom = fb->init.pageBottom;
    return FbHotContinue(fb);
}

// Writes exactly sizeof(T) bytes, even into a larger buffer, and nothing when the buffer is too
// small. Copying bytes lets `out` have any alignment.
template<typename T>
int32_t putValue(void* out, int32_t size, T value)
{
    if (size < static_cast<int32_t>(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return 1;
}

// Expects a value that is not negative and a unit of at least 1: 65537 with unit 65536 gives
// 131072.
int64_t roundUp(int64_t value, int64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

extern "C" {

int32_t FbInit2(FB_HANDLE* handle, uint32_t colorDef, uint16_t hResolution, uint16_t vResolution,
    uint32_t paperType, uint32_t initFlags, uint32_t leftOffset, uint32_t bytesPerRaster, int32_t pageLength,
    const FB_HOST_REC* host, const FB_INIT_REC* initRec)
{
    if (!handle)
        return 0;
    *handle = nullptr;
    const FB_INIT_ARGS args{colorDef, hResolution, vResolution, paperType, initFlags, leftOffset, bytesPerRaster,
        pageLength, host, initRec};
    UNI_FB_GLOBAL* fb = AnalyzeFbInit(&args);
    if (!fb)
        return 0;
    if (!buildInstance(fb)) {
        FbReleaseInstance(fb);
        return 0;
    }
    *handle = fb;
    return 1;
}

int32_t FbInit(FB_HANDLE* handle, uint32_t colorDef, uint16_t hResolution, uint16_t vResolution,
    uint32_t paperType, uint32_t initFlags, uint32_t leftOffset, uint32_t bytesPerRaster, int32_t pageLength,
    const FB_HOST_REC* host)
{
    return FbInit2(handle, colorDef, hResolution, vResolution, paperType, initFlags, leftOffset, bytesPerRaster,
        pageLength, host, nullptr);
}

int32_t FbWrite2(FB_HANDLE fb, const FB_WRITE_REC* record, int32_t flush, int32_t wait, int32_t blank)
{
    if (!fb)
        return 0;
    // A flush wins over data: the record is not looked at and may be null.
    if (flush)
        return fb->setting.noBuffer ? 0 : FbFlash(fb, wait);
    if (!record || fb->setting.noBuffer || record->kind > 1 || !record->block)
        return 0;
    // Lives on this stack frame, so a converted block is valid only until FbWrite2 returns.
    INPUT_RASTER_2 converted;
    const INPUT_RASTER_2* block = static_cast<const INPUT_RASTER_2*>(record->block);
    if (record->kind == 0) {
        FbConvertShortForm(static_cast<const INPUT_RASTER*>(record->block), &converted);
        block = &converted;
    }
    // The three steps run in this order and a failure ends the call without undoing the steps
    // before it.
    if (!FillBlankLines(fb, block, wait))
        return 0;
    if (!FbExtendPage(fb, block))
        return 0;
    return FbStoreBlock(fb, block, wait, blank);
}

int32_t FbWrite(FB_HANDLE fb, const INPUT_RASTER* block, int32_t flush, int32_t wait, int32_t blank)
{
    const FB_WRITE_REC record{0, 0, block};
    return FbWrite2(fb, &record, flush, wait, blank);
}

int32_t FbEnd(FB_HANDLE fb)
{
    FbReleaseInstance(fb);
    return 1;
}

int32_t FB_SetOption(FB_HANDLE fb, int32_t option, uint32_t value)
{
    if (!fb)
        return 0;
    switch (option) {
    case 0:
        fb->setting.compression = value != 0 ? 1 : 0;
        return 1;
    case 1:
        // The left offset can be changed later only for an instance set up with a left split and
        // without mirroring.
        if (!fb->setting.leftSplit || fb->setting.mirror)
            return 0;
        return FbSetupLeftOffset(value, &fb->init, fb->passData[FB_PHASE_WEAVE].interleave,
            fb->command.positionsInDots, fb->setting.leftSplit);
    case 2:
        fb->init.blankBelowBound = static_cast<int32_t>(value);
        return 1;
    case 3: {
        // Dots are rounded up to a multiple of 8, then turned into bytes: 1001 dots at 2 bits per
        // pixel become 1008, and at 4 dots per byte 252 bytes.
        const uint64_t bits = (static_cast<uint64_t>(value) + 7) / 8 * 8;
        const uint32_t perByte = 8 / (fb->init.bitsPerPixel ? fb->init.bitsPerPixel : 1);
        fb->command.rasterWidthLimit = static_cast<uint32_t>(bits / perByte);
        // Tells whether the limit can take effect: a row shorter than it answers 0, with the limit
        // stored all the same.
        return fb->init.rowLength >= fb->command.rasterWidthLimit ? 1 : 0;
    }
    default:
        return 0;
    }
}

// The caller's size must be at least 4 for selector 2 and 2 for the others; selectors 3 and 4
// widen a single byte to 16 bits.
int32_t FB_GetValue(FB_HANDLE fb, uint32_t selector, void* out, int32_t size)
{
    if (!fb || !out || size <= 0)
        return 0;
    switch (selector) {
    case 0: return putValue<uint16_t>(out, size, fb->init.topMargin);
    case 1: return putValue<uint16_t>(out, size, fb->init.bottomMargin);
    case 2: return putValue<int32_t>(out, size, fb->savedPageLength);
    case 3: return putValue<uint16_t>(out, size, fb->init.modeCommand[0]);
    case 4: return putValue<uint16_t>(out, size, fb->init.dotSize);
    default: return 0;
    }
}

int32_t FB_MemSize(uint32_t colorDef, uint16_t hResolution, uint16_t vResolution, uint32_t paperType,
    uint32_t initFlags, uint32_t bytesPerRaster, const FB_HOST_REC* host, const FB_INIT_REC* initRec,
    uint32_t out[4])
{
    if (!out)
        return 0;
    // The zeros stand in for left offset and page length, which this call does not take.
    const FB_INIT_ARGS args{colorDef, hResolution, vResolution, paperType, initFlags, 0, bytesPerRaster, 0, host,
        initRec};
    UNI_FB_GLOBAL* fb = AnalyzeFbInit(&args);
    if (!fb)
        return 0;
    const INIT_REC& init = fb->init;
    const int64_t n = largestNozzleCount(fb);
    const int64_t p = init.nozzlePitch;
    const int64_t planes = init.planeCount;
    const int64_t r = planes * init.rowLength + init.rowPadding;
    const int64_t w = (r / planes) * 2;
    const int32_t interleave = fb->passData[FB_PHASE_WEAVE].interleave;
    const int64_t t = interleave == 2 ? 1024 : (interleave == 4 || interleave == 8 ? 4096 : 1536);
    const int64_t base = r + 16564 + r / 8 + w + w / 8 + 16 * n + n * p * 1296 + t;
    int64_t widest = 0;
    // Absent phases would inflate the maximum, so they are passed over.
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        if (fb->phases[k].passCount == 0)
            continue;
        const FB_DATA_REC& data = fb->passData[k];
        const int64_t nozzles = static_cast<int64_t>(data.a) + data.b + data.c + data.d + data.e;
        // Bytes of a row per interleave step, rounded up: a row of 1001 at interleave 4 gives 1004
        // / 4 = 251. An interleave below 1 counts the whole row and avoids dividing by zero.
        const int64_t across = data.interleave < 1 ? init.rowLength : roundUp(init.rowLength, data.interleave) / data.interleave;
        widest = std::max(widest, nozzles * across);
    }
    const int64_t figures[4] = {base + n * p * r, base + n * p * 1296 + n * r, base,
        roundUp(widest * planes + 200, 65536)};
    // `init` refers into the instance, so it must not be read from here on; the figures are
    // already plain numbers.
    FbReleaseInstance(fb);
    // All four are checked before the first is written, so a figure beyond 32 bits leaves `out`
    // untouched.
    for (int64_t figure : figures)
        if (figure < 0 || figure > UINT32_MAX)
            return 0;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint32_t>(figures[i]);
    return 1;
}

}  // extern "C"
