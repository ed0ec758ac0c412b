// A printer-command stage that does nothing: it takes every message of a job, asks for rows 64 at a time
// over the whole page and throws them away, writing no command stream. The whole-road benchmark runs the
// filter over it to measure the filter without the stage.
#include <printer-command/ZIDIRuzMessages.h>

namespace {
int gHandle;
} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SendMessageToZIDIRuz(uint32_t message, void* block, void*)
{
    auto* header = static_cast<SZIDIRuzHeader*>(block);
    if (!header)
        return -50;
    if (message == kZIDIRuzInitialize)
        header->handle = &gHandle;
    if (message == kZIDIRuzStartPage) {
        auto& start = *static_cast<SZIDIRuzStartPage*>(block);
        if (!start.pageInfo)
            return -50;
        *start.pageInfo = {};
        start.pageInfo->rasterRect[2] = start.pageInfo->halftoneRect[2] = 1e6;
        start.pageInfo->rasterRect[3] = start.pageInfo->halftoneRect[3] = 1e6;
        start.pageInfo->linesPerWrite = 64;
        start.lineOffsetAlignment = 0;
    }
    return 0;
}
