// Input blocks of a write.
#include "RasterInput.h"

#include <cstring>

extern "C" {

// Prepares a write block before its rasters are stored: the short form is spread over a zeroed
// full block, and a page too short for a block is lengthened. The extension finishes its checks
// before it changes anything, so a result of 0 leaves the page as it was.
void FbConvertShortForm(const INPUT_RASTER* shortForm, INPUT_RASTER_2* block)
{
    std::memset(block, 0, sizeof *block);
    for (int plane = 0; plane < 6; ++plane)
        block->planes[plane] = shortForm->planes[plane];
    block->leftBlankBytes = shortForm->leftBlankBytes;
    block->dataBytes = shortForm->dataBytes;
    block->firstRaster = shortForm->firstRaster;
    block->rasterCount = shortForm->rasterCount;
}

int32_t FbExtendPage(UNI_FB_GLOBAL* fb, const INPUT_RASTER_2* block)
{
    // The end is exclusive and kept in 64 bits, so a first raster near the 32-bit limit cannot
    // wrap.
    const uint64_t end = static_cast<uint64_t>(block->firstRaster) + block->rasterCount;
    const int64_t bottom = fb->init.pageBottom;
    if (bottom >= 0 && end <= static_cast<uint64_t>(bottom))
        return 1;
    const int64_t step = fb->init.pageExtensionStep;
    if (step < 1)
        return 0;
    // All the steps at once: as many as the repeated additions would take.
    const int64_t steps = (static_cast<int64_t>(end) - bottom + step - 1) / step;
    // With bottom 100, step 150 and end 260 this is 2 steps, or 300 rasters, and the bottom
    // becomes 400.
    const int64_t growth = steps * step;
    if (bottom + growth > INT32_MAX || fb->init.pageLength + growth > INT32_MAX)
        return 0;
    const auto add = static_cast<int32_t>(growth);
    fb->init.pageBottom += add;
    fb->init.pageLength += add;
    fb->phases[FB_PHASE_FOOTER].startRaster += add;
    for (FBTPROC_REC& phase : fb->phases) {
        phase.topLimit += add;
        phase.bottomLimit += add;
    }
    return 1;
}

}  // extern "C"
