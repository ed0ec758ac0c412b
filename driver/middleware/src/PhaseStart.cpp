// Phase starts. Searches are bounded by the head's span; every table is at most 255 entries.
#include "PhaseStart.h"

#include "PassDriver.h"

#include <cstdlib>
#include <vector>

namespace {

// Works out where the weave, footer, extended weave and final weave phases start, and which mask
// entries they take over. FbTGetFBPass sets the weave start while the records are built;
// FbTSetFooter1Pass and FbTSetExtFB1Pass set the later starts during the run, from the current top
// t and the proposed feed m. Rule-based starts come from feeds and pass counts, while searched
// starts are moved one raster at a time until FBTIsThisHPOK finds enough nozzles for each tested
// raster. A new start has to be simulated before ResetMaskPatt, which matches simulated positions.
// Failures return 0, in many cases with a page status set through fail.
int32_t fail(UNI_FB_GLOBAL* fb, int32_t status)
{
    fb->status = status;
    return 0;
}

// Number of head positions in one full cycle: pitch times passes per raster. Searches and mask
// remapping work over this many entries.
int32_t span(const UNI_FB_GLOBAL* fb, int32_t phase)
{
    return fb->init.nozzlePitch * fb->passData[phase].passesPerRaster;
}

// Footer pass count and feed for the rules below 100, chosen by the footer's print-mode index.
int32_t footerByModeIndex(UNI_FB_GLOBAL* fb, int32_t* d, int32_t i, int32_t f3, int32_t* m, int32_t* count)
{
    // Feed and count arrive holding the weave's proposed feed and the footer's own pass count, so
    // a case that sets only one of them keeps the other.
    const int32_t p = fb->init.nozzlePitch;
    auto weaveFeed = [&](int32_t* out) { return FbTGet1Move(fb, i, FB_PHASE_WEAVE, out); };
    // Cases that divide by f3 go through this test first, since f3 is 0 when the footer feed could
    // not be read.
    auto needFeed = [&](int32_t minimumD) { return f3 > 0 && *d >= minimumD; };
    switch (fb->passData[FB_PHASE_FOOTER].printModeIndex) {
    case 3: case 74:
        if (!weaveFeed(m))
            return 0;
        *m -= 6;
        return 1;
    // The count grows with the distance only beyond 7: a distance of 6 gives 31 passes, and 10
    // gives 34.
    case 4: case 28: case 72: case 75:
        *m = f3;
        *count = (*d > 6 ? *d - 7 : 0) + 31;
        return 1;
    case 8: case 76: *m = 11; *count = 16; return 1;
    case 10:
        // A distance of 33 with f3 = 5 gives 32 / 5 + 16 = 22 passes.
        if (!needFeed(1))
            return 0;
        *m = f3;
        *count = (*d - 1) / *m + 16;
        return 1;
    case 27: case 58: case 59: case 63: case 68: case 86: return weaveFeed(m);
    case 29: case 52: case 53: case 70:
        if (!needFeed(1))
            return 0;
        *m = f3;
        *count = (*d - 1) / *m + 11;
        return 1;
    case 30:
        *m = f3;
        *count = (*d > 5 ? *d - 5 : 0) + 23;
        return 1;
    case 47: *m = 13; *count = 16; return 1;
    case 55: case 56:
        if (!needFeed(6))
            return 0;
        *m = f3;
        *count = (*d - 1) / *m + 5;
        return 1;
    case 62: case 69: *m = 45; return 1;
    case 81: case 83: *m -= p; return 1;
    default: return 0;
    }
}

// Footer pass count and feed for the rules above 100.
int32_t footerByRule(UNI_FB_GLOBAL* fb, int32_t* d, int32_t t, int32_t f3, int32_t* m, int32_t* count)
{
    const int32_t p = fb->init.nozzlePitch;
    // The distance is then cut by p - 1 and never falls below 0: at pitch 4, 3 becomes 0, 4
    // becomes 1 and 10 becomes 7.
    const int32_t d3 = span(fb, FB_PHASE_FOOTER);
    *d = *d < p ? 0 : *d - p + 1;
    int32_t feed = 0;
    switch (fb->phases[FB_PHASE_FOOTER].footerRule) {
    // Rules 101 and 102 differ by one pass. With d3 = 8, a reduced distance of 17 and f3 = 5, rule
    // 101 gives 7 + 3 = 10 passes and rule 102 gives 11.
    case 101:
        if (f3 <= 0)
            return 0;
        *m = f3;
        *count = d3 - 1 + *d / *m;
        return 1;
    case 102:
        if (f3 <= 0)
            return 0;
        *m = f3;
        *count = *d / *m + d3;
        return 1;
    case 103:
        *count = d3;
        // A cycle of 0 has to be refused here because it is the divisor below.
        if (d3 < 1)
            return 0;
        return FbTGet1Move(fb, fb->passCounter % d3, FB_PHASE_FOOTER, m);
    case 104: return FbTGet1Move(fb, 0, FB_PHASE_FOOTER, m);
    case 105: *m -= p; return 1;
    case 106:
        if (!FbTGet1Move(fb, 0, FB_PHASE_FOOTER, &feed))
            return 0;
        *m = feed + 1;
        return 1;
    // The feed is solved backwards so that the last footer pass has its top at page length + p - 1
    // - footer reserve. With length 1000, p = 4, no reserve, t = 900 and 60 rasters of footer
    // feeds, m is 43 and 900 + 43 + 60 = 1003. A result of 0 or less is a failure.
    case 107: {
        if (!FbTGetMove(fb, 0, *count - 1, FB_PHASE_FOOTER, &feed))
            return 0;
        *m = fb->init.pageLength + p - 1 - feed - fb->init.footerReserve - t;
        return *m > 0 ? 1 : 0;
    }
    default: return 0;
    }
}

}  // namespace

extern "C" {

// Looks for the need-th pass among the positions b that has a usable nozzle on the raster, and
// returns that pass with the nozzle counted from c. At pitch 4, raster 20 under a top of 8 is
// nozzle 3, reported as 1 when c is 2.
int32_t FBTIsNzlExist(int32_t raster, const int32_t* b, int32_t* pass, int32_t* nozzle, int32_t need,
    int32_t pitch, const FB_DATA_REC* data)
{
    const int64_t n = static_cast<int64_t>(pitch) * data->passesPerRaster;
    // Beyond the simulation size, or with nothing needed, the answer is yes and pass and nozzle
    // are left untouched.
    if (n > FB_SIM_POSITIONS || need < 1)
        return 1;
    const int32_t first = data->c;
    const int32_t last = data->c + data->a + data->b + data->e + data->d;
    int32_t found = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t offset = static_cast<int64_t>(raster) - b[i];
        // The pitch is tested first so the remainder never divides by 0. Each head position covers
        // just one raster in every pitch.
        if (pitch < 1 || offset % pitch != 0)
            continue;
        const int64_t j = offset / pitch;
        if (j < first || j >= last)
            continue;
        if (++found == need) {
            *pass = i;
            *nozzle = static_cast<int32_t>(j - first);
            return 1;
        }
    }
    return 0;
}

// Later entries of a need more passes. With pitch 4 and 2 passes per raster, entries 0 to 3 need
// one hit each and entries 4 to 7 need two. Both arrays must hold pitch * passes entries.
int32_t FBTIsThisHPOK(const int32_t* a, const int32_t* b, int32_t pitch, const FB_DATA_REC* data)
{
    const int64_t n = static_cast<int64_t>(pitch) * data->passesPerRaster;
    if (n > FB_SIM_POSITIONS)
        return 1;
    for (int32_t x = 0; x < n; ++x) {
        const int32_t j = static_cast<int32_t>(n) - 1 - x;
        const int32_t need = data->passesPerRaster - j / pitch;
        int32_t pass = 0;
        int32_t nozzle = 0;
        if (!FBTIsNzlExist(a[x], b, &pass, &nozzle, need, pitch, data))
            return 0;
    }
    return 1;
}

// Needs finished header and weave records. Without header passes the weave simply takes over the
// header's start.
int32_t FbTGetFBPass(UNI_FB_GLOBAL* fb, uint32_t weaveSelection)
{
    FBTPROC_REC& header = fb->phases[FB_PHASE_HEADER];
    FBTPROC_REC& weave = fb->phases[FB_PHASE_WEAVE];
    if (weaveSelection != 1) {
        weave.startRaster = 0;
        return 1;
    }
    if (header.passCount <= 0) {
        weave.startRaster = header.startRaster;
        return 1;
    }
    int32_t feed = 0;
    if (!FbTGetMove(fb, 0, header.passCount - 1, FB_PHASE_HEADER, &feed))
        return 0;
    // The top of the last header pass: a start of -14 with three feeds of 3 between four passes
    // gives -5.
    const int32_t s = header.startRaster + feed;
    // Here the weave's footerRule is a plain distance from the last header top; only -1 and -400
    // ask for the search.
    if (weave.footerRule != -1 && weave.footerRule != -400) {
        weave.startRaster = s + weave.footerRule;
        return 1;
    }
    if (!FbTGet1Move(fb, 0, FB_PHASE_WEAVE, &feed))
        return 0;
    int32_t start = s + feed;
    if (!FBTCalcHPFB0(fb, s, &start))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    weave.startRaster = start;
    return 1;
}

// Starts at the proposed weave top and moves up the page one raster at a time, so the first match
// is the largest feed that passes. On failure the caller's value is unchanged.
int32_t FBTCalcHPFB0(UNI_FB_GLOBAL* fb, int32_t lastHeaderTop, int32_t* weaveStart)
{
    const int32_t p = fb->init.nozzlePitch;
    const int32_t n = span(fb, FB_PHASE_WEAVE);
    if (n > FB_SIM_POSITIONS || n < 1 || !fb->head)
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    const FBTPROC_REC& header = fb->phases[FB_PHASE_HEADER];
    std::vector<int32_t> a(n), b(n);
    for (int32_t x = 0; x < n; ++x) {
        int32_t headerFeed = 0;
        int32_t weaveFeed = 0;
        if (!FbTGetMove(fb, 0, x, FB_PHASE_HEADER, &headerFeed) || !FbTGetMove(fb, 1, x + 1, FB_PHASE_WEAVE, &weaveFeed))
            return fail(fb, FB_STATUS_PASS_STRUCTURE);
        // One pitch past the last nozzle of header pass x: the first raster in that column the
        // pass did not reach, which the weave must cover.
        a[x] = fb->head->nozzleCount * p + header.startRaster + headerFeed;
        // The extra 1 is taken off by the decrement before the first test, so the proposed start
        // itself is tried first.
        b[x] = *weaveStart + 1 + weaveFeed;
    }
    for (int32_t candidate = *weaveStart;; --candidate) {
        // The weave must start at least two rasters below the last header top: with a top of -5,
        // the lowest candidate tried is -3.
        if (candidate <= lastHeaderTop + 1)
            return fail(fb, FB_STATUS_PASS_STRUCTURE);
        for (int32_t& position : b)
            --position;
        if (FBTIsThisHPOK(a.data(), b.data(), p, &fb->passData[FB_PHASE_WEAVE])) {
            *weaveStart = candidate;
            return 1;
        }
    }
}

// Searches downward from the footer's present start for a top that covers what the coming weave
// passes would. It returns 1 even without a match; footerStart then lies past end, and FbTResetF
// takes another weave pass.
int32_t FBTCalcHPF0(UNI_FB_GLOBAL* fb, int32_t t, int32_t m, int32_t* footerStart)
{
    const int32_t p = fb->init.nozzlePitch;
    const int32_t n = span(fb, FB_PHASE_WEAVE);
    if (n > FB_SIM_POSITIONS || n < 1 || p < 1)
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    FBTPROC_REC& footer = fb->phases[FB_PHASE_FOOTER];
    const int32_t c = fb->passData[fb->phaseIndex < 0 || fb->phaseIndex >= FB_PHASE_COUNT ? FB_PHASE_WEAVE
                                                                                        : fb->phaseIndex].c;
    const int64_t end = static_cast<int64_t>(t) + m + static_cast<int64_t>(c) * p;
    std::vector<int32_t> a(n), b(n);
    int64_t v = end;
    for (int32_t x = 0; x < n; ++x) {
        int64_t value = v;
        // Rasters past the page are moved back in whole pitches, so they stay in the same column:
        // with length 1000 and pitch 4, 1005 becomes 997.
        if (value >= fb->init.pageLength)
            value -= ((value - fb->init.pageLength) / p + 1) * p;
        a[x] = static_cast<int32_t>(value);
        int32_t feed = 0;
        if (!FbTGet1Move(fb, fb->passNumber + x, FB_PHASE_WEAVE, &feed))
            return 0;
        v += feed;
        int32_t sum = 0;
        if (!FbTGetMove(fb, 1, x + 1, FB_PHASE_FOOTER, &sum))
            return 0;
        // Starts one raster early because the loop increments before testing.
        b[x] = footer.startRaster - 1 + sum;
    }
    int64_t s = footer.startRaster;
    int32_t steps = 0;
    bool passed = false;
    while (s <= end) {
        for (int32_t& position : b)
            ++position;
        if (FBTIsThisHPOK(a.data(), b.data(), p, &fb->passData[FB_PHASE_WEAVE])) {
            passed = true;
            break;
        }
        ++s;
        ++steps;
    }
    if (passed || steps == 0) {
        // Both values move with the search so the next one resumes here; an extended page keeps
        // its footer start.
        footer.bottomLimit += steps;
        if (!fb->setting.pageExtended)
            footer.startRaster += steps;
    }
    *footerStart = static_cast<int32_t>(s);
    return 1;
}

int32_t FbTSetFooter1Pass(UNI_FB_GLOBAL* fb, int32_t* top, int32_t* phase, int32_t* pass, int32_t t, int32_t m)
{
    if (fb->phases[FB_PHASE_FOOTER].passCount == 0)
        return fail(fb, FB_STATUS_PAGE_DONE);
    const int32_t nozzles = fb->head ? fb->head->nozzleCount : 0;
    // Distance the head can still move until its last nozzle is on the page's last raster. With
    // length 1000, 180 nozzles, pitch 4 and t = 200 it is 83: the top becomes 283 and the last
    // nozzle 283 + 716 = 999.
    int32_t d = fb->init.pageLength - fb->init.nozzlePitch * nozzles + fb->init.nozzlePitch - 1 - t;
    fb->init.footerDistance = static_cast<uint32_t>(d);
    if (fb->phases[FB_PHASE_FINAL_WEAVE].passCount > 0)
        return FbTResetF2(fb, d, t, m, pass, top, phase);
    return FbTResetF(fb, &d, t, m, pass, top, phase);
}

int32_t FbTResetF(UNI_FB_GLOBAL* fb, int32_t* distance, int32_t t, int32_t m, int32_t* pass, int32_t* top,
    int32_t* phase)
{
    FBTPROC_REC* phases = fb->phases;
    FBTPROC_REC& footer = phases[FB_PHASE_FOOTER];
    // The weave's pass number is saved before it is reset, because the mask shift and the fallback
    // to the weave need it.
    const int32_t q = *pass;
    *phase = FB_PHASE_FOOTER;
    *pass = 0;
    // With feed kind -5 a phase's passes count towards the table index, so the feed sequence
    // continues across the phase change instead of restarting.
    const int32_t i = (phases[FB_PHASE_HEADER].feedKind == -5 ? phases[FB_PHASE_HEADER].passCount - 1 : 0)
        + (phases[FB_PHASE_WEAVE].feedKind == -5 ? q : 0);
    int32_t f3 = 0;
    const bool haveF3 = FbTGet1Move(fb, i, FB_PHASE_FOOTER, &f3) != 0;
    // An unreadable footer feed is not fatal here, since some rules do not use it; the error
    // status is cleared so it does not linger.
    if (!haveF3)
        fb->status = FB_STATUS_NONE;
    const int32_t rule = footer.footerRule;
    int32_t total = 0;
    if (rule == 100) {
        int32_t s = 0;
        if (!FBTCalcHPF0(fb, t, m, &s))
            return 0;
        if (static_cast<int64_t>(t) + m < s) {
            // The footer cannot finish what the weave left yet: one more weave pass.
            *phase = FB_PHASE_WEAVE;
            *pass = q;
            *top = t + m;
            // Taken before startRaster changes, so both limits shift by the same amount as the
            // start.
            const int32_t growth = t + m + 2 - footer.startRaster;
            footer.topLimit += growth;
            footer.bottomLimit += growth;
            if (!fb->setting.pageExtended)
                footer.startRaster = t + m + 2;
            return 1;
        }
        *top = s;
        if (!FbTGetMove(fb, 0, footer.passCount, FB_PHASE_FOOTER, &total))
            return 0;
    } else {
        int32_t count = footer.passCount;
        int32_t feed = m;
        const int32_t ok = rule > 100 ? footerByRule(fb, distance, t, f3, &feed, &count)
                                      : footerByModeIndex(fb, distance, i, f3, &feed, &count);
        if (!ok)
            return fail(fb, FB_STATUS_FEED);
        footer.passCount = count;
        *top = t + feed;
        footer.startRaster = *top;
        if (!FbTGetMove(fb, 0, footer.passCount, FB_PHASE_FOOTER, &total))
            return 0;
        footer.topLimit = footer.startRaster + total;
    }
    FBTPROC_REC& last = phases[FB_PHASE_FINAL_WEAVE];
    // The final weave follows directly after all the footer's feeds.
    last.startRaster = footer.startRaster + total;
    if (fb->passData[FB_PHASE_FOOTER].passesPerRaster > 0 && !SimulateHead(fb, &footer, FB_PHASE_FOOTER, 1))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    if (last.passCount > 0
        && !SimulateHead(fb, &last, FB_PHASE_FINAL_WEAVE, fb->passCounter + footer.passCount + 1))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    // Shifting by q makes the footer take up the mask sequence at the pass where the weave
    // stopped.
    if (!ResetMaskPatt(fb, FB_PHASE_WEAVE, FB_PHASE_FOOTER, q))
        return fail(fb, FB_STATUS_FEED);
    if (last.passCount > 0 && !ResetMaskPatt(fb, FB_PHASE_FOOTER, FB_PHASE_FINAL_WEAVE, footer.passCount))
        return fail(fb, FB_STATUS_FEED);
    return 1;
}

int32_t FbTResetF2(UNI_FB_GLOBAL* fb, int32_t, int32_t t, int32_t m, int32_t* pass, int32_t* top, int32_t* phase)
{
    FBTPROC_REC* phases = fb->phases;
    FBTPROC_REC& footer = phases[FB_PHASE_FOOTER];
    FBTPROC_REC& last = phases[FB_PHASE_FINAL_WEAVE];
    const int32_t p = fb->init.nozzlePitch;
    const int32_t q = *pass;
    *phase = FB_PHASE_FOOTER;
    *pass = 0;
    // At least 1, because it is used as a divisor below.
    const int32_t count = footer.passCount > 0 ? footer.passCount : 1;
    int32_t i = (phases[FB_PHASE_HEADER].feedKind == -5 ? phases[FB_PHASE_HEADER].passCount - 1 : 0)
        + (phases[FB_PHASE_WEAVE].feedKind == -5 ? q : 0);
    int32_t feed = 0;
    if (!FbTGet1Move(fb, i, FB_PHASE_FOOTER, &feed))
        return 0;
    // Rotating by 1 turns feeds 3, 5, 7 into 5, 7, 3, so later lookups from index 0 begin at the
    // chosen entry.
    auto rotate = [&](int32_t by) {
        const int32_t n = footer.feed.count;
        if (n < 1 || !footer.feed.entries)
            return;
        std::vector<int16_t> copy(footer.feed.entries, footer.feed.entries + n);
        for (int32_t x = 0; x < n; ++x)
            footer.feed.entries[x] = copy[(x + by) % n];
    };
    // Negative rules choose how the first footer feed is found, and -400 keeps the start already
    // recorded. A positive rule is the feed itself, and any other value leaves m as passed in.
    switch (footer.footerRule) {
    case -302: i = 0; if (!FbTGet1Move(fb, 0, FB_PHASE_FOOTER, &m)) return 0; break;
    case -301: i = fb->passCounter % count; if (!FbTGet1Move(fb, i, FB_PHASE_FOOTER, &m)) return 0; break;
    case -300: m -= p; break;
    case -304: i = q % count; rotate(i); if (!FbTGet1Move(fb, 0, FB_PHASE_FOOTER, &m)) return 0; break;
    case -303: i = q % count; if (!FbTGet1Move(fb, i, FB_PHASE_FOOTER, &m)) return 0; break;
    case -400: m = footer.startRaster - t; break;
    default:
        if (footer.footerRule > 0)
            m = footer.footerRule;
        break;
    }
    *top = t + m;
    footer.startRaster = *top;
    if (!SimulateHead(fb, &footer, FB_PHASE_FOOTER, i + 1))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    const int32_t d3 = span(fb, FB_PHASE_FOOTER) > 0 ? span(fb, FB_PHASE_FOOTER) : 1;
    if (!ResetMaskPatt(fb, FB_PHASE_WEAVE, FB_PHASE_FOOTER, q % d3))
        return fail(fb, FB_STATUS_FEED);
    int32_t total = 0;
    if (!FbTGetMove(fb, 0, footer.passCount, FB_PHASE_FOOTER, &total))
        return 0;
    footer.topLimit = footer.startRaster + total;
    // Passes left over after whole mask cycles, 2 for 10 passes in a cycle of 8; the final weave's
    // mask is shifted by them.
    const int32_t r = footer.passCount % d3;
    int32_t j = r;
    switch (last.footerRule) {
    case -304: j = q % count; rotate(j); break;
    case -301:
        if (!FbTGet1Move(fb, 0, FB_PHASE_FINAL_WEAVE, &feed))
            return 0;
        last.startRaster = footer.startRaster + feed;
        break;
    case -400: last.startRaster = footer.startRaster + total; break;
    default: break;
    }
    if (!SimulateHead(fb, &last, FB_PHASE_FINAL_WEAVE, j + 1))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    if (!ResetMaskPatt(fb, FB_PHASE_FOOTER, FB_PHASE_FINAL_WEAVE, r))
        return fail(fb, FB_STATUS_FEED);
    return 1;
}

int32_t FbTSetExtFB1Pass(UNI_FB_GLOBAL* fb, int32_t* top, int32_t t, int32_t)
{
    FBTPROC_REC& ext = fb->phases[FB_PHASE_EXT_WEAVE];
    // The distance is stored unsigned; the cast brings a negative one back.
    const int32_t f = static_cast<int32_t>(fb->init.footerDistance);
    const int32_t rule = ext.footerRule;
    int32_t x = 0;
    if (rule == -200) {
        switch (fb->passData[FB_PHASE_EXT_WEAVE].printModeIndex) {
        case 1: x = f > 5 ? 6 : f + 1; break;
        case 18: x = f; break;
        // A distance of 0 gives 5, and larger ones cycle through 6 to 10: 13 gives 12 % 5 + 6 = 8.
        case 24: case 25: case 44: case 48: x = f != 0 ? (f - 1) % 5 + 6 : 5; break;
        case 26: case 46: x = f > 5 ? (f - 1) % 5 + 6 : f; break;
        case 29: case 30: case 39: x = f + 2; break;
        case 41: {
            const FBTPROC_REC& weave = fb->phases[FB_PHASE_WEAVE];
            int32_t position = weave.startRaster;
            int32_t feed = 0;
            // Follows the weave feeds to the one that reaches the footer start or uses up the
            // passes; that feed decides x. The bound ends the walk if the feeds never get there.
            for (int32_t pass = 1; pass < (1 << 20); ++pass) {
                if (!FbTGet1Move(fb, pass - 1, FB_PHASE_WEAVE, &feed))
                    return 0;
                const bool ends = weave.passCount == FB_PASSES_UNLIMITED
                    ? fb->phases[FB_PHASE_FOOTER].startRaster <= position + feed
                    : pass >= weave.passCount;
                if (ends)
                    break;
                position += feed;
            }
            x = feed == 13 ? f + 12 : f + 4;
            break;
        }
        default: return fail(fb, FB_STATUS_FEED);
        }
    } else if (rule < 0) {
        // A negative rule is an upper limit on the move: -8 gives 5 at distance 5 and 8 at
        // distance 20.
        x = -rule < f ? -rule : f;
    } else {
        x = rule;
    }
    *top = t + x + fb->passData[FB_PHASE_EXT_WEAVE].a;
    ext.startRaster = *top;
    if (!SimulateHead(fb, &ext, FB_PHASE_EXT_WEAVE, 1))
        return fail(fb, FB_STATUS_PASS_STRUCTURE);
    return 1;
}

// Gives each target position the next unused mask of a source position with the same buffer
// offset, reading the source from shift onwards. With four entries, shift 1, source offsets 0, 1,
// 0, 1 and target offsets 1, 0, 1, 0, the target receives source entries 1, 2, 3, 0.
int32_t ResetMaskPatt(UNI_FB_GLOBAL* fb, int32_t from, int32_t to, int32_t shift)
{
    const FBTPROC_REC& source = fb->phases[from];
    FBTPROC_REC& target = fb->phases[to];
    const int32_t p = fb->init.nozzlePitch < 1 ? 1 : fb->init.nozzlePitch;
    const int64_t n = static_cast<int64_t>(fb->passData[from].passesPerRaster) * p;
    // Without a full source mask there is nothing to carry over, so the target stays as it is and
    // the call succeeds.
    if (n < 1 || !source.mask.entries || source.mask.count < n)
        return 1;
    if (!target.mask.entries || target.mask.count < n || source.simulatedCount < n || target.simulatedCount < n)
        return 0;
    std::vector<int32_t> counter(p, 1);
    int32_t s = shift % static_cast<int32_t>(n);
    // The remainder of a negative shift is negative and would index before the array.
    if (s < 0)
        s += static_cast<int32_t>(n);
    for (int32_t x = 0; x < n; ++x) {
        const int32_t c = FBGetBuffOffset(fb, target.simulated[x]);
        target.mask.entries[x] = 0;
        int32_t seen = 0;
        for (int32_t y = 0; y < n; ++y) {
            const int32_t index = static_cast<int32_t>((y + s) % n);
            if (FBGetBuffOffset(fb, source.simulated[index]) != c)
                continue;
            // The counter for this offset says which match is due, so two target positions with
            // the same offset do not get the same source entry. A position without a match keeps
            // mask 0.
            if (++seen == counter[c]) {
                target.mask.entries[x] = source.mask.entries[index];
                ++counter[c];
                break;
            }
        }
    }
    return 1;
}

}  // extern "C"
