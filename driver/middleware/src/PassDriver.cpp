// Feeds and the pass driver. Feeds that refer to another phase are followed a bounded number of
// times, so a resource whose phases refer to each other fails instead of recursing forever.
#include "PassDriver.h"

#include "PhaseStart.h"

namespace {

// Decides where the next pass goes: its phase, its number within that phase and its top raster.
// SetInitAdd has to run first, since it computes the start rasters and limits that the driver
// compares against. FbTDrvHP then dispatches on the current phase, gets the feed from FbTGet1Move
// or FbTGetMove, and lets walkForward hand over when a phase is exhausted. The caller keeps top,
// phase and pass between calls, and they are updated in place. A failed feed and the end of the
// page both answer 0 and differ in the status.
constexpr int32_t kMaxFeedChain = 8;
// A feed sum over more passes than this is refused: no page needs it.
constexpr int64_t kMaxSummedPasses = 1 << 20;

// Returning 0 from here lets a caller record the status, clear the feed and fail in one statement.
int32_t feedFailed(UNI_FB_GLOBAL* fb, int32_t* feed)
{
    *feed = 0;
    fb->status = FB_STATUS_FEED;
    return 0;
}

// Feed of a single pass, in rasters. When the kind borrows from another phase, the pass number is
// handed on unchanged and depth grows by one, so the chain ends after eight hops.
int32_t singleFeed(UNI_FB_GLOBAL* fb, int32_t pass, int32_t k, int32_t* feed, int32_t depth)
{
    if (k < 0 || k >= FB_PHASE_COUNT || depth > kMaxFeedChain)
        return feedFailed(fb, feed);
    const FBTPROC_REC& rec = fb->phases[k];
    const FB_DATA_REC& data = fb->passData[k];
    int64_t value = 0;
    switch (rec.feedKind) {
    // Borrows from the nearest later phase that has passes; kind -7 below does the same among the
    // earlier ones.
    case -11:
        if (k == 0)
            return feedFailed(fb, feed);
        for (int32_t j = k + 1; j < FB_PHASE_COUNT; ++j)
            if (fb->phases[j].passCount > 0)
                return singleFeed(fb, pass, j, feed, depth + 1);
        return feedFailed(fb, feed);
    case -7:
        if (k == 0)
            return feedFailed(fb, feed);
        for (int32_t j = k - 1; j >= 0; --j)
            if (fb->phases[j].passCount > 0)
                return singleFeed(fb, pass, j, feed, depth + 1);
        return feedFailed(fb, feed);
    case -9: value = 0; break;
    case -8: value = data.a; break;
    // Advances one raster on one pass in every d. The header counts from one: with d = 4 its
    // passes 3 and 7 advance, while elsewhere passes 0, 4 and 8 do.
    case -6: {
        const int64_t i = k == FB_PHASE_HEADER ? static_cast<int64_t>(pass) + 1 : pass;
        const int32_t d = data.passesPerRaster;
        value = d > 0 && i % d == 0 ? 1 : 0;
        break;
    }
    case -5: {
        if (rec.feed.count < 1 || !rec.feed.entries)
            return feedFailed(fb, feed);
        int64_t slot = pass % rec.feed.count;
        // The remainder of a negative pass is negative in C++; pass -1 with four entries gives -1
        // and wraps to slot 3.
        if (slot < 0)
            slot += rec.feed.count;
        value = rec.feed.entries[slot];
        break;
    }
    case -4:
        if (k == FB_PHASE_HEADER || k == FB_PHASE_FOOTER)
            return singleFeed(fb, pass, FB_PHASE_WEAVE, feed, depth + 1);
        if (k == FB_PHASE_WEAVE || k == FB_PHASE_EXT_WEAVE) {
            value = data.a;
            break;
        }
        return feedFailed(fb, feed);
    case -3: value = 5; break;
    case -2: value = 3; break;
    case -1: value = 1; break;
    default: return feedFailed(fb, feed);
    }
    // Pattern entries are signed, so this is where one that would move backwards is refused.
    if (value < 0)
        return feedFailed(fb, feed);
    *feed = static_cast<int32_t>(value);
    return 1;
}

// Names the kinds whose feed does not depend on the pass number, so that FbTGetMove can multiply
// instead of looping. Kind -4 qualifies only in the two phases that read their own data.
bool constantFeed(int32_t kind, int32_t k)
{
    switch (kind) {
    case -8: case -3: case -2: case -1: return true;
    case -4: return k == FB_PHASE_WEAVE || k == FB_PHASE_EXT_WEAVE;
    default: return false;
    }
}

// Moves forward from phase k until one takes the pass: its pass count is above the pass number
// and its top limit lies below the top raster. Skipped phases start over at their start raster.
int32_t walkForward(UNI_FB_GLOBAL* fb, int32_t k, int32_t* top, int32_t* phase, int32_t* pass)
{
    while (k < FB_PHASE_COUNT) {
        const FBTPROC_REC& rec = fb->phases[k];
        // The first phase tried is tested with the caller's own pass and top, so a phase that
        // still has room simply continues.
        if (rec.passCount > *pass && rec.topLimit > *top) {
            *phase = k;
            return 1;
        }
        ++k;
        if (k < FB_PHASE_COUNT) {
            *pass = 0;
            *top = fb->phases[k].startRaster;
        }
    }
    // Phase keeps its old value here, but pass and top may already be those of the last phase
    // tried.
    fb->status = FB_STATUS_PAGE_DONE;
    return 0;
}

// Starting at the first header also serves pages without one: an absent phase takes no pass and
// the walk moves on.
int32_t firstPassOfPage(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass)
{
    *pass = 0;
    *top = fb->phases[FB_PHASE_FIRST_HEADER].startRaster;
    return walkForward(fb, FB_PHASE_FIRST_HEADER, top, phase, pass);
}

}  // namespace

extern "C" {

// The result lies in 0 to p - 1 even for rasters above the page: raster -1 with pitch 4 gives 3. A
// pitch below 1 is treated as 1 to keep the division valid.
int32_t FBGetBuffOffset(const UNI_FB_GLOBAL* fb, int32_t raster)
{
    const int32_t p = fb->init.nozzlePitch < 1 ? 1 : fb->init.nozzlePitch;
    const int32_t k = raster % p;
    return k < 0 ? k + p : k;
}

int32_t FbTGet1Move(UNI_FB_GLOBAL* fb, int32_t pass, int32_t phase, int32_t* feed)
{
    return singleFeed(fb, pass, phase, feed, 0);
}

// Sums the feeds of passes first to end - 1. An empty range succeeds with 0, which gives the first
// pass of a phase its start raster unchanged.
int32_t FbTGetMove(UNI_FB_GLOBAL* fb, int32_t first, int32_t end, int32_t phase, int32_t* feed)
{
    *feed = 0;
    if (end <= first)
        return 1;
    if (phase < 0 || phase >= FB_PHASE_COUNT)
        return feedFailed(fb, feed);
    const int64_t passes = static_cast<int64_t>(end) - first;
    const int32_t kind = fb->phases[phase].feedKind;
    if (kind == -9)
        return 1;
    int32_t one = 0;
    if (constantFeed(kind, phase)) {
        if (!FbTGet1Move(fb, first, phase, &one))
            return 0;
        // The pass count is 64 bits wide, so the product is formed without overflow and then
        // checked against the 32-bit result.
        const int64_t sum = one * passes;
        if (sum > INT32_MAX)
            return feedFailed(fb, feed);
        *feed = static_cast<int32_t>(sum);
        return 1;
    }
    // The whole range goes to the weave at once, so a constant weave feed is still multiplied
    // rather than summed pass by pass.
    if (kind == -4) {
        if (phase == FB_PHASE_HEADER || phase == FB_PHASE_FOOTER)
            return FbTGetMove(fb, first, end, FB_PHASE_WEAVE, feed);
        return feedFailed(fb, feed);
    }
    // Applies to the loop below only; constant feeds have returned by now and may cover more
    // passes.
    if (passes > kMaxSummedPasses)
        return feedFailed(fb, feed);
    int64_t sum = 0;
    for (int32_t i = first; i < end; ++i) {
        if (!FbTGet1Move(fb, i, phase, &one))
            return feedFailed(fb, feed);
        sum += one;
    }
    if (sum > INT32_MAX)
        return feedFailed(fb, feed);
    *feed = static_cast<int32_t>(sum);
    return 1;
}

// Records where the passes of the next phase will stand, while the number of positions comes from
// this phase's own data. Four passes per raster at pitch 6 give 4 * 6 * 2 = 48 positions; 8 at
// pitch 16 would need 256, one more than fits, and is refused.
int32_t SimulateHead(UNI_FB_GLOBAL* fb, FBTPROC_REC* record, int32_t phase, int32_t firstPass)
{
    if (phase < 0 || phase >= FB_PHASE_COUNT)
        return 0;
    const int64_t n = static_cast<int64_t>(fb->passData[phase].passesPerRaster) * fb->init.nozzlePitch * 2;
    if (n > FB_SIM_POSITIONS || n < 0)
        return 0;
    const int32_t next = record->nextPhase;
    if (next < 0 || next >= FB_PHASE_COUNT)
        return 0;
    int32_t position = fb->phases[next].startRaster;
    for (int32_t x = 0; x < n; ++x) {
        record->simulated[x] = position;
        int32_t feed = 0;
        // The last position has no successor, so its feed is not asked for and cannot fail the
        // simulation.
        if (x + 1 < n) {
            if (!FbTGet1Move(fb, firstPass + x, next, &feed))
                return 0;
            position += feed;
        }
    }
    record->simulatedCount = static_cast<int32_t>(n);
    return 1;
}

int32_t SetInitAdd(UNI_FB_GLOBAL* fb, int32_t pitch)
{
    INIT_REC& init = fb->init;
    FBTPROC_REC* phases = fb->phases;
    FBTPROC_REC& footer = phases[FB_PHASE_FOOTER];
    // Without weaving the footer simply begins at the page bottom and ends the weave there;
    // nothing is simulated.
    if (init.weaveSelection != 1) {
        footer.startRaster = init.pageBottom;
        phases[FB_PHASE_WEAVE].topLimit = init.pageBottom;
        phases[FB_PHASE_WEAVE].bottomLimit = init.pageBottom;
        return 1;
    }
    const FB_DATA_REC& weave = fb->passData[FB_PHASE_WEAVE];
    // Rule 100 keeps the start raster it was given. Otherwise the footer starts where the nozzle
    // span just reaches the page length: with 64 nozzles, pitch 4 and length 5000 it is 5000 - 63
    // * 4 = 4748.
    if (footer.footerRule != 100)
        footer.startRaster = init.pageLength - (weave.a + weave.b - 1 + weave.c + weave.e) * pitch;
    int32_t footerFeed = 0;
    if (footer.passCount > 0 && !FbTGetMove(fb, 0, footer.passCount, FB_PHASE_FOOTER, &footerFeed))
        return 0;
    // Top raster after the footer's last feed, which serves as the exclusive limit.
    int32_t limit = footer.startRaster + footerFeed;
    // A footer that borrows its feed or does not feed has no travel of its own to measure, so both
    // start and limit become the page bottom.
    if (footer.feedKind == -4 || footer.feedKind == -9 || footer.feedKind == -7) {
        limit = init.pageBottom;
        footer.startRaster = init.pageBottom;
    }
    for (int32_t k = 0; k <= FB_PHASE_FOOTER; ++k) {
        phases[k].topLimit = limit;
        phases[k].bottomLimit = (k == FB_PHASE_FOOTER && init.twoHeaderMode) ? init.pageBottom : init.pageLength;
    }
    for (int32_t k = FB_PHASE_EXT_WEAVE; k < FB_PHASE_COUNT; ++k) {
        // Takes the lower position on the page, so these phases are not cut off above the end of
        // the footer.
        const int32_t top = limit > init.pageBottom ? limit : init.pageBottom;
        phases[k].topLimit = top - pitch * fb->passData[k].c;
        phases[k].bottomLimit = init.pageBottom;
    }
    // Simulation comes last because it reads the start raster of the next phase, which may be the
    // footer's, set above.
    for (int32_t k = 0; k <= FB_PHASE_WEAVE; ++k) {
        // An absent phase has nothing to simulate.
        if (fb->passData[k].passesPerRaster < 1 || phases[k].passCount == 0)
            continue;
        if (!SimulateHead(fb, &phases[k], k, k == 0 ? 1 : 0))
            return 0;
    }
    return 1;
}

int32_t FbTDrvHP(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass)
{
    // The first pass of a page is chosen afresh, whatever phase and pass the caller still holds
    // from before.
    if (fb->passCounter == 0)
        return firstPassOfPage(fb, top, phase, pass);
    switch (*phase) {
    case FB_PHASE_FIRST_HEADER:
    case FB_PHASE_HEADER: return FbTDrvHPHeader(fb, top, phase, pass);
    case FB_PHASE_WEAVE: return FbTDrvHPFB(fb, top, phase, pass);
    case FB_PHASE_FOOTER:
    case FB_PHASE_FINAL_WEAVE: return FbTDrvHPFooter(fb, top, phase, pass);
    // Does not use walkForward: when the top reaches the limit the page ends here, with no step on
    // to the final weave.
    case FB_PHASE_EXT_WEAVE: {
        int32_t feed = 0;
        if (!FbTGet1Move(fb, *pass - 1, FB_PHASE_EXT_WEAVE, &feed))
            return 0;
        *top += feed;
        if (*top >= fb->phases[FB_PHASE_EXT_WEAVE].topLimit) {
            fb->status = FB_STATUS_PAGE_DONE;
            return 0;
        }
        return 1;
    }
    default:
        fb->status = FB_STATUS_PASS_STRUCTURE;
        return 0;
    }
}

int32_t FbTDrvHPHeader(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass)
{
    const FBTPROC_REC& rec = fb->phases[*phase];
    // The top is rebuilt from the start raster and the sum of feeds, so the incoming top does not
    // matter while the header lasts. Starting at -20 with a feed of 1, pass 3 stands at -17.
    if (*pass < rec.passCount) {
        int32_t feed = 0;
        if (!FbTGetMove(fb, 0, *pass, *phase, &feed))
            return 0;
        *top = rec.startRaster + feed;
        return 1;
    }
    return walkForward(fb, *phase, top, phase, pass);
}

int32_t FbTDrvHPFB(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass)
{
    const FBTPROC_REC& weave = fb->phases[FB_PHASE_WEAVE];
    int32_t feed = 0;
    // The feed belongs to the pass before the one being placed, hence *pass - 1.
    if (!FbTGet1Move(fb, *pass - 1, FB_PHASE_WEAVE, &feed))
        return 0;
    const int32_t t = *top;
    // An unlimited weave ends once the next top would reach the footer: with a footer at 4748 and
    // top 4700, a feed of 48 starts it and 47 does not. The sum is 64 bits wide so that it cannot
    // overflow.
    const bool footerStarts = weave.passCount == FB_PASSES_UNLIMITED
        ? fb->phases[FB_PHASE_FOOTER].startRaster <= static_cast<int64_t>(t) + feed
        : *pass >= weave.passCount;
    if (footerStarts)
        return FbTSetFooter1Pass(fb, top, phase, pass, t, feed);
    return FbTCheckFooter(fb, top, phase, pass, feed);
}

int32_t FbTDrvHPFooter(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass)
{
    int32_t index = *pass - 1;
    // The final weave continues the footer's numbering: after 12 footer passes, pass 3 uses feed
    // index 2 + 12 = 14.
    if (*phase == FB_PHASE_FINAL_WEAVE)
        index += fb->phases[FB_PHASE_FOOTER].passCount;
    int32_t feed = 0;
    if (!FbTGet1Move(fb, index, *phase, &feed))
        return 0;
    return FbTCheckFooter(fb, top, phase, pass, feed);
}

int32_t FbTCheckFooter(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass, int32_t feed)
{
    *top += feed;
    if (fb->passCounter == 0)
        return firstPassOfPage(fb, top, phase, pass);
    if (!walkForward(fb, *phase, top, phase, pass))
        return 0;
    // Pass 0 means the phase has just been entered, so its start raster, now in *top, and the last
    // feed go on to FbTSetExtFB1Pass.
    if (*phase == FB_PHASE_EXT_WEAVE && *pass == 0)
        return FbTSetExtFB1Pass(fb, top, *top, feed);
    return 1;
}

}  // extern "C"
