// The printer-command stand-in: a readable line per job and page message, written through the filter's
// I/O callbacks.
#include <printer-command/ZIDIRuzMessages.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// One is allocated per initialize message and travels as the header's handle until the terminate
// message deletes it. The page number runs on across jobs, while rows and ink restart with each
// page.
struct State {
    SIOProcs io = {};
    bool inJob = false;
    unsigned page = 0;
    unsigned long rows = 0;
    unsigned long ink = 0;
    std::atomic<bool> cancelled{false};
};

// Yields -108 while no write callback is known, as when a job is ended on a handle that never
// began one.
int32_t WriteLine(State& state, const std::string& line)
{
    std::string text = line + "\n";
    uint32_t length = uint32_t(text.size());
    return state.io.IOWrite ? state.io.IOWrite(state.io.context, text.data(), &length) : -108;
}

// The page area: "$ZIDIRUZ_PAGE_AREA" = "raster top,raster bottom,halftone top,halftone bottom,lines per
// write,alignment"; by default both areas cover any page and 64 rows go per write.
void FillPageInfo(SZIDIRuzPageInfo* page, uint8_t* alignment)
{
    // sscanf leaves the fields it does not reach untouched, so "10,200" changes only the raster
    // top and bottom and the rest keep these defaults.
    double rasterTop = 0, rasterBottom = 1e6, halftoneTop = 0, halftoneBottom = 1e6;
    unsigned lines = 64, align = 0;
    if (const char* area = std::getenv("ZIDIRUZ_PAGE_AREA"))
        std::sscanf(area, "%lf,%lf,%lf,%lf,%u,%u", &rasterTop, &rasterBottom, &halftoneTop, &halftoneBottom, &lines, &align);
    *page = {};
    // Indices 0 and 2 are the top and bottom rows and 3 is the right column; the left column stays
    // 0 from the clearing above.
    page->rasterRect[0] = rasterTop;
    page->rasterRect[2] = rasterBottom;
    page->halftoneRect[0] = halftoneTop;
    page->halftoneRect[2] = halftoneBottom;
    page->rasterRect[3] = page->halftoneRect[3] = 1e6;
    page->linesPerWrite = lines;
    *alignment = uint8_t(align);
}

} // namespace

// Initialize must come first, with a null handle; the other messages need the handle it returns. A
// bad block or unknown message gives -50 and a missing handle -108, while messages that write a
// line return the callback's own result.
extern "C" __attribute__((visibility("default"))) int32_t SendMessageToZIDIRuz(uint32_t message, void* block, void*)
{
    auto* header = static_cast<SZIDIRuzHeader*>(block);
    if (!header || (header->version != kZIDIRuzVersion && header->version != kZIDIRuzVersion1))
        return -50;
    if (message == kZIDIRuzInitialize) {
        if (header->size != sizeof(SZIDIRuzSimple) || header->handle)
            return -50;
        header->handle = new State;
        return 0;
    }
    auto* state = static_cast<State*>(header->handle);
    if (!state)
        return -108;
    switch (message) {
    case kZIDIRuzTerminate:
        // The caller's handle dangles from here on, so this must be the last message sent with it.
        delete state;
        return 0;
    case kZIDIRuzInitializeJob: {
        auto* job = static_cast<SZIDIRuzInitializeJob*>(block);
        if (header->size != sizeof(SZIDIRuzInitializeJob) || header->version != kZIDIRuzVersion1 || !job->ioProcs.IOWrite
            || job->pixelFormat != kZIDIRuzPixelFormatRGBA || job->bytesPerPixel != 4)
            return -50;
        // The library takes over this buffer, so it must come from malloc or be null. A block
        // refused by the checks above leaves it with the caller.
        std::free(job->brsData);
        // The callbacks are copied, so the job block may go after this call, but the context they
        // point to must last as long as lines are written.
        state->io = job->ioProcs;
        state->inJob = true;
        return WriteLine(*state, "JOB");
    }
    case kZIDIRuzTerminateJob:
        state->inJob = false;
        return WriteLine(*state, "ENDJOB");
    case kZIDIRuzStartPage: {
        auto* start = static_cast<SZIDIRuzStartPage*>(block);
        if (header->size != sizeof(SZIDIRuzStartPage) || !start->pageInfo || !state->inJob)
            return -50;
        FillPageInfo(start->pageInfo, &start->lineOffsetAlignment);
        ++state->page;
        state->rows = 0;
        state->ink = 0;
        return WriteLine(*state, "PAGE " + std::to_string(state->page));
    }
    case kZIDIRuzWriteRasterData: {
        auto* chunk = static_cast<SZIDIRuzWriteRasterData*>(block);
        // The product is taken in 64 bits: 65536 bytes by 65536 lines would wrap to 0 in 32 bits
        // and pass the check.
        if (header->size != sizeof(SZIDIRuzWriteRasterData) || !chunk->rows || chunk->rowBytes < 4
            || uint64_t(chunk->rowBytes) * chunk->lineCount > chunk->byteSize)
            return -50;
        for (uint32_t y = 0; y < chunk->lineCount; ++y) {
            const uint8_t* row = chunk->rows + std::size_t(y) * chunk->rowBytes;
            // Counts pixels with a colour component below 128 and ignores alpha. The first bound
            // skips a partial pixel at the row's end, the second the padding: with 16 bytes per
            // row and a width of 3, x takes 0, 4 and 8.
            for (uint32_t x = 0; x + 3 < chunk->rowBytes && x / 4 < chunk->rasterWidth; x += 4) {
                if (row[x] < 128 || row[x + 1] < 128 || row[x + 2] < 128)
                    ++state->ink;
            }
        }
        state->rows += chunk->lineCount;
        return 0;
    }
    case kZIDIRuzEndPage:
        return WriteLine(*state, "ENDPAGE " + std::to_string(state->page) + " rows=" + std::to_string(state->rows)
                + " ink=" + std::to_string(state->ink));
    case kZIDIRuzCancelJob:
        state->cancelled.store(true);
        return 0;
    default:
        return -50;
    }
}
