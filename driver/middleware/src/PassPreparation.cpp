// Nozzle masks and blank nozzles.
#include "PassPreparation.h"

#include "PassDriver.h"
#include "RasterBuffer.h"
#include "WeaveMask.h"

namespace {

// Unlimited phases are walked no further than this many passes when looking for a raster's class.
constexpr int32_t kMaxWalkedPasses = 4096;

int32_t structureFailed(UNI_FB_GLOBAL* fb)
{
    fb->status = FB_STATUS_PASS_STRUCTURE;
    return 0;
}

// The d rows are left out, which makes FbTSetNozzleBlockPtrs blank them.
int32_t activeNozzles(const FB_DATA_REC& data)
{
    return data.a + data.b + data.c + data.e;
}

}  // namespace

extern "C" {

// Looks for a code in the given pattern, then in the weave phase's pattern, and for one or two
// passes finally takes the mask or its complement by the pass's parity. Without any of these the
// code is 0xFFFF and the result 0.
int32_t GetDefaultMask(const UNI_FB_GLOBAL* fb, int32_t pass, const FBTPATTERN_REC* pattern, int32_t passes,
    uint16_t* code)
{
    const FBTPATTERN_REC* codes = pattern;
    if (!codes->entries || codes->count < 1)
        codes = &fb->phases[FB_PHASE_WEAVE].mask;
    if (codes->entries && codes->count > 0) {
        int32_t slot = pass % codes->count;
        // The remainder keeps the sign of a negative pass: -1 with 4 entries gives -1 and becomes
        // slot 3.
        if (slot < 0)
            slot += codes->count;
        *code = static_cast<uint16_t>(codes->entries[slot]);
        return 1;
    }
    if (passes == 1 || passes == 2) {
        *code = (pass & 1) ? fb->mask : fb->maskComplement;
        return 1;
    }
    *code = 0xFFFF;
    return 0;
}

// Chooses the code for the sample nozzle from what its raster already has printed. `code` is input
// as well as output: where no better code can be derived, the caller's default stays. `half` is 0,
// 1 or 2 for the three entries of the mask array.
int32_t FbTGetMask(const UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, int32_t phase, int32_t pass, uint16_t* code,
    int32_t half)
{
    const FB_DATA_REC& data = fb->passData[phase];
    const FBTPATTERN_REC& pattern = fb->phases[phase].mask;
    const bool given = data.passesGiven > 0;
    const int32_t dg = given ? data.passesGiven : data.passesPerRaster;
    const int32_t checked = given ? activeNozzles(data) : data.b;
    if (checked <= 0) {
        *code = 0xFFFF;
        return 1;
    }
    const RASTERIDX_REC* entry = nozzle->entry;
    const uint16_t printed = entry ? entry->printedMask : 0;
    uint16_t out = 0;
    if (dg <= 2) {
        if (printed != 0) {
            // With up to two passes the missing columns are wanted. If they cannot be converted
            // directly, the printed mask is converted first and its complement used.
            if (ConvertDivideMask(static_cast<uint16_t>(~printed), &out, 1, 2, half)) {
                *code = out;
                return 1;
            }
            uint16_t both = 0;
            if (!ConvertDivideMask(printed, &both, 0, 2, half))
                return 0;
            if (!ConvertDivideMask(static_cast<uint16_t>(~both), &out, 1, 2, half))
                return 0;
            *code = out;
            return 1;
        }
        if (ConvertDivideMask(*code, &out, 1, 2, half))
            *code = out;
        return 1;
    }
    auto patternCode = [&](uint16_t* x) {
        if (!pattern.entries || pattern.count < 1)
            return false;
        int32_t slot = pass % pattern.count;
        if (slot < 0)
            slot += pattern.count;
        *x = static_cast<uint16_t>(pattern.entries[slot]);
        return true;
    };
    uint16_t x = 0;
    // The footer and final weave phases can do without a pattern and then use the columns not
    // printed yet. Other phases fail without one.
    if (phase == FB_PHASE_FOOTER || phase == FB_PHASE_FINAL_WEAVE) {
        if (!patternCode(&x))
            x = static_cast<uint16_t>(~printed);
        if (dg != 4) {
            if (ConvertDivideMask(x, &out, 1, dg, 3))
                *code = out;
            return 1;
        }
        if (ConvertDivideMask(x, &out, 1, 4, half)) {
            *code = out;
            return 1;
        }
        // The caller's code is kept only if it hits no printed column: 0x5555 over printed 0xAAAA
        // passes, over 0x0001 it fails.
        return (*code & printed) ? 0 : 1;
    }
    if (!patternCode(&x))
        return 0;
    if (dg == 4) {
        if (!ConvertDivideMask(x, &out, 1, 4, half))
            return 0;
        x = out;
    }
    *code = x;
    return 1;
}

// Fills the codes for the upper overlap, the middle and the lower overlap, in the order of the
// classes that CalcOLsEnum returns.
int32_t FbTSetMaskArray(UNI_FB_GLOBAL* fb, HEAD_REC* head, uint16_t triple[3])
{
    triple[0] = triple[1] = triple[2] = 0xFFFF;
    const int32_t phase = fb->phaseIndex;
    const FB_DATA_REC& data = fb->passData[phase];
    if (data.b == 0 && data.e == 0)
        return 1;
    uint16_t d = 0xFFFF;
    if (!GetDefaultMask(fb, fb->passNumber, &fb->phases[phase].mask, data.passesPerRaster, &d))
        return 0;
    const int32_t count = activeNozzles(data) < head->nozzleCount ? activeNozzles(data) : head->nozzleCount;
    NOZZLE_REC* found = nullptr;
    // The first buffered raster that is not fully printed stands for the whole head. Its entry is
    // set because FbTGetMask reads the printed columns through it.
    for (int32_t n = 0; n < count && !found; ++n) {
        RASTERIDX_REC* entry = FB_IndexSearch(fb, head->nozzles[n].raster);
        if (entry && entry->printedMask != 0xFFFF) {
            head->nozzles[n].entry = entry;
            found = &head->nozzles[n];
        }
    }
    if (!found) {
        triple[0] = triple[1] = triple[2] = d;
        return 1;
    }
    if (!FbTGetMask(fb, found, phase, fb->passNumber, &d, 1))
        return 0;
    triple[0] = triple[1] = triple[2] = d;
    // With fewer b than a nozzles only the overlaps share their rasters between passes, so the
    // middle prints every column.
    if (data.b < data.a)
        triple[1] = 0xFFFF;
    if (data.e >= 1) {
        uint16_t upper = d;
        uint16_t lower = d;
        if (!FbTGetMask(fb, found, phase, fb->passNumber, &upper, 0)
            || !FbTGetMask(fb, found, phase, fb->passNumber, &lower, 2))
            return 0;
        triple[0] = upper;
        triple[2] = lower;
    }
    return 1;
}

// With a = 90, b = 10 and c = e = 0, positions 0 to 9 are class 0, 10 to 89 class 1 and 90 up
// class 2. The result 3 means the chosen code would print columns a second time.
int32_t CalcOLsEnum(const UNI_FB_GLOBAL* fb, const NOZZLE_REC* nozzle, const uint16_t triple[3], int32_t position,
    uint8_t* blank)
{
    const int32_t phase = fb->phaseIndex;
    const FB_DATA_REC& data = fb->passData[phase];
    int32_t o = (data.b > 0 && data.b < data.a) ? data.b : 0;
    if (data.e > 0)
        o += data.e;
    int32_t cls = 1;
    if (position < data.c)
        cls = 1;
    else if (position < data.c + o)
        cls = 0;
    else if (position < activeNozzles(data) - o)
        cls = 1;
    else
        cls = 2;
    // The header uses the middle code for its upper overlap, the footer for its lower one.
    if (phase == FB_PHASE_HEADER && cls == 0)
        cls = 1;
    if (phase == FB_PHASE_FOOTER && cls == 2)
        cls = 1;
    const RASTERIDX_REC* entry = nozzle->entry;
    if (entry && (entry->printedMask & triple[cls])) {
        if (phase != FB_PHASE_FOOTER)
            return 3;
        // The footer tolerates a clash: it switches to the upper code, or blanks the nozzle if
        // that code clashes as well.
        if (entry->printedMask & triple[0])
            *blank = 1;
        else
            cls = 0;
    }
    return cls;
}

// Walks the passes until `remaining` of them have started in the raster's buffer class, then turns
// the raster into its distance from that pass's start. With pitch 4, raster 40, start 5 and feeds
// of 5, the first match is start 20, so the distance is 20. Running out of passes also returns 1,
// so the caller must check `remaining`.
int32_t CalcBlankRasterBArea(UNI_FB_GLOBAL* fb, int32_t phase, int32_t* raster, int32_t start, int32_t pass,
    int32_t limit, int32_t* remaining)
{
    int32_t s = start;
    const int32_t end = limit - pass > kMaxWalkedPasses ? pass + kMaxWalkedPasses : limit;
    for (int32_t j = pass; j < end; ++j) {
        if (FBGetBuffOffset(fb, *raster) == FBGetBuffOffset(fb, s)) {
            if (--*remaining < 1) {
                *raster -= s;
                return 1;
            }
        }
        int32_t feed = 0;
        if (!FbTGet1Move(fb, j, phase, &feed))
            return 0;
        s += feed;
    }
    return 1;
}

// Finds how many nozzles at the end of the head stay blank ahead of a change to a later phase.
// Without a later phase the count is 0.
int32_t CalcBlankNZLBNum(UNI_FB_GLOBAL* fb, const HEAD_REC* head, int32_t* count)
{
    *count = 0;
    const int32_t current = fb->phaseIndex;
    const int32_t next = fb->phases[current].nextPhase;
    if (current >= next || next >= FB_PHASE_COUNT)
        return 1;
    const int32_t p = fb->init.nozzlePitch;
    int32_t m = 0;
    if (!FbTGetMove(fb, 0, fb->passData[next].passesPerRaster * p, next, &m) || m < 1)
        return 0;
    int64_t r = static_cast<int64_t>(head->firstRaster) + m;
    int32_t feed = 0;
    if (!FbTGet1Move(fb, fb->passNumber, current, &feed))
        return 0;
    const int32_t s = head->firstRaster + feed;
    // Raises r by whole cycles until it is not before the next pass: r = 100, s = 130 and m = 20
    // give 140.
    if (r < s)
        r += (s - r + m - 1) / m * m;
    int32_t raster = static_cast<int32_t>(r);
    int32_t remaining = fb->passData[current].passesPerRaster;
    if (!CalcBlankRasterBArea(fb, current, &raster, s, fb->passNumber + 1, fb->phases[current].passCount, &remaining))
        return 0;
    // Passes still owed after the current phase are looked for in the following ones; failing to
    // find them there is an error.
    for (int32_t k = current + 1; remaining > 0; ++k) {
        if (k >= FB_PHASE_COUNT)
            return 0;
        if (!CalcBlankRasterBArea(fb, k, &raster, fb->phases[k].startRaster, 1, fb->phases[k].passCount, &remaining))
            return 0;
    }
    *count = p > 0 ? raster / p : 0;
    return 1;
}

int32_t FbTSetNozzleBlockPtrs(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    uint16_t triple[3];
    for (int32_t n = 0; n < head->nozzleCount; ++n)
        head->nozzles[n].entry = nullptr;
    if (!FbTSetMaskArray(fb, head, triple))
        return 0;
    // The middle code represents the whole head when CalcLeftOffset picks the column shift.
    head->maskCode = triple[1];
    int32_t k = 0;
    if (!CalcBlankNZLBNum(fb, head, &k))
        return 0;
    const int32_t phase = fb->phaseIndex;
    const FB_DATA_REC& data = fb->passData[phase];
    const int32_t active = activeNozzles(data);
    for (int32_t n = 0; n < head->nozzleCount; ++n) {
        NOZZLE_REC& nozzle = head->nozzles[n];
        RASTERIDX_REC* entry = FB_IndexSearch(fb, nozzle.raster);
        nozzle.entry = entry;
        uint8_t blank = nozzle.raster > fb->lastRasterStored || nozzle.raster >= fb->phases[phase].bottomLimit
            || !entry || n < data.c || n >= active - k;
        uint16_t code = triple[1];
        if (n < active && !blank) {
            // Adding k moves the lower overlap up to the last nozzles still in use: with 100
            // active and k = 10, nozzle 89 is classed as position 99.
            const int32_t cls = CalcOLsEnum(fb, &nozzle, triple, n + k, &blank);
            if (cls == 3)
                return 0;
            code = triple[cls];
        }
        if (blank) {
            // The code stays in a blank nozzle's flags because SendRasterData derives the length
            // of the blank row from it.
            nozzle.flags = FB_NOZZLE_BLANK | code;
            nozzle.entry = nullptr;
            continue;
        }
        nozzle.flags = code;
        // Printed columns 0x5555 with code 0xAAAA fill all 16 bits, so this pass finishes the
        // raster.
        if (static_cast<uint16_t>(entry->printedMask | code) == 0xFFFF)
            nozzle.flags |= FB_NOZZLE_COMPLETES;
    }
    return 1;
}

int32_t FbTStructureSet(UNI_FB_GLOBAL* fb, int32_t, int32_t)
{
    const int32_t ok = FbTSetNozzleBlockPtrs(fb, fb->head);
    // The entry pointers serve only this setup and are dropped on success and failure alike; the
    // flags carry the result, and printing searches the index again.
    for (int32_t n = 0; n < fb->head->nozzleCount; ++n)
        fb->head->nozzles[n].entry = nullptr;
    return ok ? 1 : structureFailed(fb);
}

}  // extern "C"
