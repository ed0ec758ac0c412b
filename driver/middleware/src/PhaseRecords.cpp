// Phase records and the head.
#include "PhaseRecords.h"

#include "HostServices.h"
#include "PassDriver.h"
#include "PassPreparation.h"
#include "PhaseStart.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds the phase records of a page, manages the head record and moves the head from pass to
// pass. FbBuildPhaseRecords reads the feed and mask tables and sets start rasters and pass counts;
// its weave search may read fb->head, so GetHeadElementRec has to run before it. InitStatus resets
// the run state and places the first pass through FBSetNextHead2, and FBGetCurrentHead2 then
// settles the nozzle rasters of the current pass. State is shared through UNI_FB_GLOBAL, and
// failures come back as 0 or null. Printing modifies the phase records, so FbHotContinue restores
// them from a separate deep copy.
constexpr int32_t kFeedTables = 1011;
constexpr int32_t kMaskTables = 1012;
constexpr int32_t kNoHeaderFeed = -9;

// A plane index outside the offset table yields 0 instead of reading past the array.
int32_t referenceOffset(const UNI_FB_GLOBAL* fb)
{
    const uint32_t plane = fb->init.planeOrder[0];
    return plane < FB_MAX_PLANES ? fb->init.planeOffset[plane] : 0;
}

int32_t readPattern(UNI_FB_GLOBAL* fb, int32_t phase, int32_t kind)
{
    return GetTableResource(fb->local, kind, &fb->phases[phase], fb->passData[phase].passesPerRaster);
}

// More passes than this cannot belong to one page: feeds that never move the paper far enough
// end the page with status 10 instead of printing forever.
int64_t passLimit(const UNI_FB_GLOBAL* fb)
{
    int64_t passes = 1;
    for (const FB_DATA_REC& data : fb->passData)
        passes = std::max<int64_t>(passes, std::max(data.passesPerRaster, data.passesGiven));
    // With 180 nozzles at pitch 4 the span is 720; a page bottom of 1000 and 2 passes then allow 4
    // * (1000 + 1440) * 2 + 1024 = 20544 passes. A pitch below 1 counts as 1, and the sums are
    // 64-bit so large pages do not overflow.
    const int64_t span = static_cast<int64_t>(fb->head->nozzleCount) * std::max(fb->init.nozzlePitch, 1);
    return 4 * (static_cast<int64_t>(std::max(fb->init.pageBottom, fb->init.pageLength)) + 2 * span) * passes + 1024;
}

// Every record builder ends the same way: the mask pattern, then the next phase.
int32_t finishRecord(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next)
{
    if (!readPattern(fb, phase, 2))
        return 0;
    fb->phases[phase].nextPhase = next;
    return 1;
}

// Null means either an empty pattern or a failed allocation; FbCopyPhaseRecords looks at the
// source pattern to tell them apart.
int16_t* copyEntries(const FBTPATTERN_REC& pattern)
{
    if (!pattern.entries || pattern.count < 1)
        return nullptr;
    auto* copy = static_cast<int16_t*>(MyMemAlloc(pattern.count * 2, 3));
    if (copy)
        std::memcpy(copy, pattern.entries, static_cast<size_t>(pattern.count) * 2);
    return copy;
}

}  // namespace

extern "C" {

// Value 0 of the resource is the entry count; each entry is a key, a length n and n values. The
// first entry with a matching key is copied, so the pattern owns its memory. Number -1 means "no
// table" and succeeds with an empty pattern.
int32_t ReadTable(int32_t number, const FbResource* resource, FBTPATTERN_REC* pattern)
{
    // The old entries go first, so every failure below leaves an empty pattern that still carries
    // its number.
    FB_MemFree(pattern->entries);
    pattern->entries = nullptr;
    pattern->count = 0;
    pattern->number = number;
    if (number == -1)
        return 1;
    if (!resource || !resource->has(0))
        return 0;
    const int32_t entries = resource->at(0);
    int64_t position = 1;
    for (int32_t e = 0; e < entries; ++e) {
        if (!resource->hasRange(position, 2))
            return 0;
        const int32_t key = resource->at(position);
        const int32_t n = resource->at(position + 1);
        if (n < 0 || !resource->hasRange(position + 2, n))
            return 0;
        // Comparing only the low 16 bits lets a key held as -2 match number 65534.
        if ((key & 0xFFFF) == (number & 0xFFFF)) {
            if (n == 0)
                return 0;
            auto* copy = static_cast<int16_t*>(MyMemAlloc(n * 2, 3));
            if (!copy)
                return 0;
            std::memcpy(copy, resource->values + position + 2, static_cast<size_t>(n) * 2);
            pattern->entries = copy;
            pattern->count = n;
            return 1;
        }
        position += 2 + n;
    }
    return 0;
}

// An empty pattern with number -1 is valid and needs no resource; any other number has to be
// found, or the call fails.
int32_t GetTableResource(const FB_LOCAL_AREA* local, int32_t kind, FBTPROC_REC* record, int32_t passes)
{
    FBTPATTERN_REC& pattern = kind == 1 ? record->feed : record->mask;
    if (pattern.number == -1)
        return ReadTable(-1, nullptr, &pattern);
    FbResourceCopy copy(kind == 1 ? kFeedTables : kMaskTables, local);
    if (!copy.present())
        return 0;
    if (!ReadTable(pattern.number, &copy.view(), &pattern))
        return 0;
    // For up to 4 passes the low byte is the whole mask and is repeated in the high byte, so
    // 0x0005 becomes 0x0505. With more passes the 16-bit value is kept as read.
    if (kind == 2 && passes <= 4)
        for (int32_t i = 0; i < pattern.count; ++i) {
            const auto v = static_cast<uint16_t>(pattern.entries[i]) & 0xFF;
            pattern.entries[i] = static_cast<int16_t>((v << 8) | v);
        }
    return 1;
}

// The feed table is read before the start is computed because the start depends on the sum of the
// feeds. Later steps override earlier ones: a chained start replaces the computed one, and the
// setting flags replace both.
int32_t SetHeaderRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next, int32_t chainLimit)
{
    FBTPROC_REC& rec = fb->phases[phase];
    const FB_DATA_REC& data = fb->passData[phase];
    INIT_REC& init = fb->init;
    const int32_t p = init.nozzlePitch;
    const int32_t d = data.passesPerRaster;
    const int32_t reference = referenceOffset(fb);
    rec.phase = phase;
    if (!readPattern(fb, phase, 1))
        return 0;
    if (fb->phases[FB_PHASE_HEADER].feedKind == kNoHeaderFeed) {
        rec.startRaster = 0;
        rec.passCount = 0;
    } else {
        if (rec.passCount == FB_PASSES_COMPUTED)
            rec.passCount = p * d;
        // The first header is measured over a full p * d passes whatever its own pass count says.
        const int32_t n = phase == FB_PHASE_FIRST_HEADER ? p * d : rec.passCount;
        int64_t f = 0;
        if (rec.feed.count < 1) {
            int32_t feed = 0;
            if (!FbTGetMove(fb, 0, n - 1, phase, &feed))
                return 0;
            f = feed;
        } else {
            // n passes have n - 1 feeds between them; a table shorter than that is repeated from
            // its beginning.
            for (int32_t i = 0; i <= n - 2; ++i)
                f += rec.feed.entries[i % rec.feed.count];
        }
        // This puts nozzle c on raster p - 1 in the last of the n passes. With p = 4, c = 2 and
        // three feeds of 3, f is 9 and the start is -(8 + 9 - 3) = -14; the last top is -5 and
        // nozzle 2 lies at -5 + 8 = 3.
        rec.startRaster = static_cast<int32_t>(-(static_cast<int64_t>(p) * data.c + f - (p - 1)));
    }
    rec.startRaster = rec.startRaster - reference + init.firstPrintableOffset;
    // A chained phase starts where the previous phase's feeds end, so the previous record must
    // already be built.
    if (phase > chainLimit && phase > 0) {
        const FBTPROC_REC& previous = fb->phases[phase - 1];
        int32_t feed = 0;
        if (!FbTGetMove(fb, 0, previous.passCount, phase - 1, &feed))
            return 0;
        rec.startRaster = previous.startRaster + feed;
    }
    const uint16_t flags = fb->setting.settingFlags;
    if (flags & 1u) {
        rec.startRaster = -reference;
        init.topMargin = static_cast<uint16_t>(reference);
        rec.feedKind = d > 1 ? -6 : -1;
    }
    if (flags & 8u) {
        rec.startRaster = -reference;
        init.topMargin = static_cast<uint16_t>(reference);
    }
    if (flags & 16u) {
        rec.startRaster = -init.footerReserve - reference;
        init.topMargin = 0;
        init.verticalTargetOverride += reference;
    }
    return finishRecord(fb, phase, next);
}

int32_t SetFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next)
{
    FBTPROC_REC& rec = fb->phases[phase];
    rec.phase = phase;
    if (rec.passCount == FB_PASSES_COMPUTED)
        rec.passCount = FB_PASSES_UNLIMITED;
    if (!readPattern(fb, phase, 1))
        return 0;
    return finishRecord(fb, phase, next);
}

// The start comes from the weave's nozzle count, not the footer's own: page length 1000 with 180
// nozzles at pitch 4 gives 1000 - 720 = 280.
int32_t SetFooderRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next)
{
    FBTPROC_REC& rec = fb->phases[phase];
    const FB_DATA_REC& weave = fb->passData[FB_PHASE_WEAVE];
    const int32_t p = fb->init.nozzlePitch;
    rec.phase = phase;
    if (fb->phases[FB_PHASE_HEADER].feedKind == kNoHeaderFeed) {
        rec.startRaster = 0;
        rec.passCount = 0;
        rec.nextPhase = next;
        return 1;
    }
    if (rec.passCount == FB_PASSES_COMPUTED)
        rec.passCount = p * fb->passData[phase].passesPerRaster;
    if (!readPattern(fb, phase, 1))
        return 0;
    rec.startRaster = fb->init.pageLength - (weave.a + weave.b + weave.c + weave.e) * p;
    // Rule 100 makes FbTResetF search for the footer start instead of deriving it from a feed.
    if (fb->setting.settingFlags & 2u) {
        fb->init.bottomMargin = 0;
        fb->phases[FB_PHASE_FOOTER].footerRule = 100;
        rec.feedKind = fb->passData[phase].passesPerRaster > 1 ? -6 : -1;
    }
    // The weave's mask number has to be in place before finishRecord, which loads the mask by that
    // number.
    rec.mask.number = fb->phases[FB_PHASE_WEAVE].mask.number;
    return finishRecord(fb, phase, next);
}

// On an extended page a feed table here is refused. Otherwise the feed pattern is emptied and feed
// kind -4 takes its place.
int32_t SetExtFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next)
{
    FBTPROC_REC& rec = fb->phases[phase];
    const FB_DATA_REC& data = fb->passData[phase];
    rec.phase = phase;
    if (fb->setting.pageExtended && rec.feed.number != -1)
        return 0;
    ReadTable(-1, nullptr, &rec.feed);
    rec.feedKind = -4;
    rec.startRaster = fb->init.pageLength - fb->init.nozzlePitch * (data.a + data.b + data.c + data.e);
    if (rec.passCount == FB_PASSES_COMPUTED)
        rec.passCount = FB_PASSES_UNLIMITED;
    return finishRecord(fb, phase, next);
}

int32_t SetNOFBRec(UNI_FB_GLOBAL* fb, int32_t phase, int32_t next)
{
    FBTPROC_REC& rec = fb->phases[phase];
    rec.phase = phase;
    rec.passCount = FB_PASSES_UNLIMITED;
    rec.startRaster = 0;
    return finishRecord(fb, phase, next);
}

// The steps are chained with &&, so the first failure stops the build. FbTGetFBPass has to follow
// both the header and the weave record, since it reads the header's start and pass count and the
// weave's feed.
int32_t FbBuildPhaseRecords(UNI_FB_GLOBAL* fb)
{
    if (fb->init.nozzlePitch < 1 || fb->init.nozzlePitch > FB_SEARCH_CURSORS)
        return 0;
    if (fb->init.weaveSelection != 1) {
        // Without weaving only the weave phase prints.
        for (int32_t k = 0; k < FB_PHASE_COUNT; ++k)
            if (k != FB_PHASE_WEAVE)
                fb->phases[k].passCount = 0;
        return SetNOFBRec(fb, FB_PHASE_WEAVE, FB_PHASE_WEAVE);
    }
    if (fb->init.twoHeaderMode) {
        return SetHeaderRec(fb, FB_PHASE_FIRST_HEADER, FB_PHASE_FIRST_HEADER, 0)
            && SetHeaderRec(fb, FB_PHASE_HEADER, FB_PHASE_WEAVE, 0) && SetFBRec(fb, FB_PHASE_WEAVE, FB_PHASE_WEAVE)
            && SetFooderRec(fb, FB_PHASE_FOOTER, FB_PHASE_FOOTER) && SetExtFBRec(fb, FB_PHASE_EXT_WEAVE, FB_PHASE_EXT_WEAVE)
            && SetFBRec(fb, FB_PHASE_FINAL_WEAVE, FB_PHASE_FINAL_WEAVE) && FbTGetFBPass(fb, fb->init.weaveSelection);
    }
    return SetFBRec(fb, FB_PHASE_WEAVE, FB_PHASE_WEAVE) && SetHeaderRec(fb, FB_PHASE_HEADER, FB_PHASE_WEAVE, 1)
        && SetFooderRec(fb, FB_PHASE_FOOTER, FB_PHASE_FOOTER) && FbTGetFBPass(fb, fb->init.weaveSelection)
        && SetExtFBRec(fb, FB_PHASE_EXT_WEAVE, FB_PHASE_EXT_WEAVE);
}

HEAD_REC* FBHeadMalloc(int32_t nozzles)
{
    if (nozzles < 1 || nozzles > 0xFFFF)
        return nullptr;
    auto* head = static_cast<HEAD_REC*>(MyMemAlloc(sizeof(HEAD_REC), 7));
    if (!head)
        return nullptr;
    // If the nozzle array cannot be allocated, the record is released again so nothing leaks.
    head->nozzles = static_cast<NOZZLE_REC*>(MyMemAlloc(nozzles * static_cast<int32_t>(sizeof(NOZZLE_REC)), 7));
    if (!head->nozzles) {
        FB_MemFree(head);
        return nullptr;
    }
    head->nozzleCount = nozzles;
    for (int32_t i = 0; i < nozzles; ++i)
        head->nozzles[i].nozzle = i;
    return head;
}

int32_t FBHeadMfree(HEAD_REC* head)
{
    if (head)
        FB_MemFree(head->nozzles);
    FB_MemFree(head);
    return 1;
}

// One head serves all phases, so it is sized for the phase with the largest a + b + c + e.
int32_t GetHeadElementRec(UNI_FB_GLOBAL* fb)
{
    int64_t count = 0;
    for (const FB_DATA_REC& data : fb->passData) {
        const int64_t n = static_cast<int64_t>(data.a) + data.b + data.c + data.e;
        if (n > count)
            count = n;
    }
    if (count < 1 || count > 0xFFFF)
        return 0;
    fb->head = FBHeadMalloc(static_cast<int32_t>(count));
    return fb->head ? 1 : 0;
}

// Pointers are cleared after release so a second call cannot free them twice; counts and numbers
// stay.
void FbFreePhasePatterns(FBTPROC_REC* phases)
{
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        FB_MemFree(phases[k].feed.entries);
        FB_MemFree(phases[k].mask.entries);
        phases[k].feed.entries = nullptr;
        phases[k].mask.entries = nullptr;
    }
}

// The two arrays must be different, because the destination's patterns are freed before the source
// is read. After a failure the destination holds only its own copies or null pointers and can
// still be released.
int32_t FbCopyPhaseRecords(FBTPROC_REC* to, const FBTPROC_REC* from)
{
    FbFreePhasePatterns(to);
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        to[k] = from[k];
        to[k].feed.entries = copyEntries(from[k].feed);
        to[k].mask.entries = copyEntries(from[k].mask);
        if ((from[k].feed.entries && from[k].feed.count > 0 && !to[k].feed.entries)
            || (from[k].mask.entries && from[k].mask.count > 0 && !to[k].mask.entries))
            return 0;
    }
    return 1;
}

// Both counters start at -1 because FBSetNextHead2 increments them before use, making the first
// pass 0. The head and the phase records must exist by now.
int32_t InitStatus(UNI_FB_GLOBAL* fb)
{
    fb->verticalPosition = 0;
    fb->passCounter = -1;
    fb->passNumber = -1;
    fb->phaseIndex = FB_PHASE_FIRST_HEADER;
    fb->status = FB_STATUS_NONE;
    fb->bufferClass = 0;
    fb->perPageSent = 0;
    fb->nextPassPending = 0;
    fb->printedSinceAck = 0;
    fb->setting.flushing = 0;
    for (int32_t& cursor : fb->searchCursor)
        cursor = -1;
    // One raster above the reference: an offset of 8 gives -9.
    const int32_t r0 = -referenceOffset(fb) - 1;
    fb->head->firstRaster = r0;
    fb->passTopRaster = r0;
    fb->init.blankBelowBound = r0;
    fb->lastRasterStored = r0;
    const int32_t result = FBSetNextHead2(fb);
    fb->init.parityReference = fb->head->firstRaster & 1;
    fb->topTrackingRaster = fb->passTopRaster;
    return result;
}

int32_t FbHotContinue(UNI_FB_GLOBAL* fb)
{
    if (!FbCopyPhaseRecords(fb->phases, fb->restartPhases))
        return 0;
    // The page sizes are restored before InitStatus, because the pass limit checked there depends
    // on them.
    fb->init.pageLength = fb->savedPageLength;
    fb->init.pageBottom = fb->savedPageBottom;
    const int32_t result = InitStatus(fb);
    for (int32_t i = 0; i < fb->indexCount && fb->index; ++i)
        fb->index[i].isFree = 1;
    return result;
}

// passCounter runs through the whole page, while passNumber can be reset by FbTDrvHP at a phase
// change. Working on local copies keeps the old phase and top if FbTDrvHP fails, though both
// counters have already advanced.
int32_t FBSetNextHead2(UNI_FB_GLOBAL* fb)
{
    HEAD_REC* head = fb->head;
    if (fb->passCounter >= passLimit(fb)) {
        fb->status = FB_STATUS_PASS_STRUCTURE;
        return 0;
    }
    ++fb->passNumber;
    ++fb->passCounter;
    int32_t top = head->firstRaster;
    int32_t phase = fb->phaseIndex;
    int32_t pass = fb->passNumber;
    if (!FbTDrvHP(fb, &top, &phase, &pass))
        return 0;
    fb->phaseIndex = phase;
    fb->passNumber = pass;
    head->firstRaster = top;
    for (int32_t i = 0; i < head->nozzleCount; ++i)
        head->nozzles[i].raster = top + i * fb->init.nozzlePitch;
    return 1;
}

// With top tracking, every p-th pass takes its top from topTrackingRaster, which must lie below
// the last top and above the page bottom. Otherwise null is returned, and the status separates a
// finished page from a pass that is not ready.
HEAD_REC* FBGetCurrentHead2(UNI_FB_GLOBAL* fb, HEAD_REC* head)
{
    const int32_t p = fb->init.nozzlePitch;
    if (fb->setting.topTrackingMode == 1 && p > 0 && fb->passNumber % p == 0) {
        if (!(fb->topTrackingRaster > fb->passTopRaster && fb->topTrackingRaster < fb->init.pageBottom)) {
            fb->status = fb->setting.flushing ? FB_STATUS_PAGE_DONE : FB_STATUS_PASS_NOT_READY;
            return nullptr;
        }
        head->firstRaster = fb->topTrackingRaster;
    }
    // Stored only after the tracking check, which compares against the previous pass's top.
    fb->passTopRaster = head->firstRaster;
    for (int32_t i = 0; i < head->nozzleCount; ++i)
        head->nozzles[i].raster = head->firstRaster + i * p;
    if (!FbTStructureSet(fb, fb->phaseIndex, fb->passNumber))
        return nullptr;
    return head;
}

}  // extern "C"
