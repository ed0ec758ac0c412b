// linewright-planner: walks a synthetic preset's passes through the middleware's own phase and
// feed code and prints, for each pass, its top raster, phase, pass number and the rasters its
// printing nozzles reach, then a histogram of how many passes reach each raster of the page.
// Usage: linewright-planner band|interleaved|two-pass [max passes]
#include "FbRecords.h"
#include "PassPreparation.h"
#include "PhaseRecords.h"

#include <ResourceSetBuilder.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Accepts all output and drops it, as the walk needs an initialised instance but no command
// stream. The 0 means accepted; another value would count as a refusal.
int32_t discard(void*, const FB_OUTPUT_REC*)
{
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    linewright::ResourceSetBuilder set;
    // argc is tested first, so argv[1] is read only when it exists.
    if (argc < 2 || !linewright::ResourceSetBuilder::preset(argv[1], &set)) {
        std::fprintf(stderr, "usage: %s band|interleaved|two-pass [max passes]\n", argv[0]);
        return 2;
    }
    // atoi returns 0 for text that is not a number; then no pass is walked and the histogram puts
    // every raster at 0.
    const int maxPasses = argc > 2 ? std::atoi(argv[2]) : 10000;
    const auto& c = set.config();
    // The host record holds a pointer into this dictionary, so the dictionary has to outlive the
    // instance.
    platform::Value dictionary = set.dictionary();
    FB_HOST_REC host{nullptr, dictionary.object(), &discard, 0, 0};
    FB_HANDLE fb = nullptr;
    if (!FbInit2(&fb, c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags, 0, c.bytesPerRaster,
            c.pageLength, &host, nullptr)) {
        std::fprintf(stderr, "the preset does not initialise\n");
        return 1;
    }
    const int32_t p = fb->init.nozzlePitch;
    const int32_t length = fb->init.pageLength;
    std::printf("preset %s: page %d rasters, nozzle pitch %d, %d nozzles\n", argv[1], length, p, fb->head->nozzleCount);
    for (int32_t k = 0; k < FB_PHASE_COUNT; ++k) {
        const FBTPROC_REC& rec = fb->phases[k];
        const FB_DATA_REC& data = fb->passData[k];
        if (rec.passCount == 0)
            continue;
        std::printf("phase %d: start %d passes %d feed kind %d a=%d b=%d c=%d d=%d e=%d D=%d P=%d top limit %d bottom "
                    "limit %d\n",
            k, rec.startRaster, rec.passCount, rec.feedKind, data.a, data.b, data.c, data.d, data.e,
            data.passesPerRaster, data.interleave, rec.topLimit, rec.bottomLimit);
    }
    // A negative length would turn into a huge size_t, so it is clamped to 0.
    std::vector<int> reached(static_cast<size_t>(length > 0 ? length : 0), 0);
    for (int pass = 0; pass < maxPasses; ++pass) {
        // The pass data is fetched again for each pass, because moving to the next head position
        // may change the phase.
        const FB_DATA_REC& data = fb->passData[fb->phaseIndex];
        int32_t blank = 0;
        CalcBlankNZLBNum(fb, fb->head, &blank);
        const int32_t first = data.c;
        // last is exclusive, and the blank nozzles come off the end: a = 15, b = c = e = 0 and 3
        // blank nozzles leave 0 to 11.
        const int32_t last = data.a + data.b + data.c + data.e - blank;
        const int32_t top = fb->head->firstRaster;
        std::printf("pass %d: top %d phase %d number %d nozzles %d-%d ->", fb->passCounter, top, fb->phaseIndex,
            fb->passNumber, first, last - 1);
        bool onPage = false;
        for (int32_t n = first; n < last; ++n) {
            const int32_t raster = top + n * p;
            std::printf(" %d", raster);
            // Rasters outside the page or past the phase's bottom limit are printed in the list
            // but not counted. With top -16 and pitch 8, nozzles 0 and 1 miss the page and nozzle
            // 2 reaches raster 0.
            if (raster >= 0 && raster < length && raster < fb->phases[fb->phaseIndex].bottomLimit) {
                ++reached[static_cast<size_t>(raster)];
                onPage = true;
            }
        }
        std::printf("\n");
        // A pass that reaches nothing ends the walk only once its top is past the page. One still
        // above the page must go on, as later feeds bring it in.
        if (!onPage && top >= length)
            break;
        if (!FBSetNextHead2(fb)) {
            std::printf("end of page: status %d\n", fb->status);
            break;
        }
    }
    std::map<int, int> histogram;
    // Unreached rasters are counted under 0, so gaps in the coverage show up in the output.
    for (int count : reached)
        ++histogram[count];
    std::printf("coverage (passes per raster: rasters):");
    for (const auto& [count, rasters] : histogram)
        std::printf(" %d: %d", count, rasters);
    std::printf("\n");
    FbEnd(fb);
    return 0;
}
