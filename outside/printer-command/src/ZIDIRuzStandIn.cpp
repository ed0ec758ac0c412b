// The printer-command stand-in: a readable line per job and page message, written through the filter's
// I/O callback.
#include <printer-command/ZIDIRuzMessages.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

struct State {
    void* context = nullptr;
    ZIDIRuzIOWriteProc write = nullptr;
    unsigned page = 0;
    unsigned long rows = 0;
    unsigned long ink = 0;
    std::atomic<bool> cancelled{false};
};

int32_t WriteLine(State& state, const std::string& line)
{
    std::string text = line + "\n";
    uint32_t length = uint32_t(text.size());
    return state.write ? state.write(state.context, text.data(), &length) : -108;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SendMessageToZIDIRuz(uint32_t message, void* block, void*)
{
    auto* header = static_cast<SZIDIRuzHeader*>(block);
    if (!header || header->version != kZIDIRuzVersion)
        return -50;
    if (message == kZIDIRuzInitialize) {
        auto* init = static_cast<SZIDIRuzInitialize*>(block);
        if (init->header.size != sizeof(SZIDIRuzInitialize) || !init->ioWrite)
            return -50;
        auto* state = new State;
        state->context = init->ioContext;
        state->write = init->ioWrite;
        init->header.handle = state;
        return 0;
    }
    auto* state = static_cast<State*>(header->handle);
    if (!state)
        return -108;
    switch (message) {
    case kZIDIRuzTerminate:
        delete state;
        return 0;
    case kZIDIRuzInitializeJob:
        return WriteLine(*state, "JOB");
    case kZIDIRuzTerminateJob:
        return WriteLine(*state, "ENDJOB");
    case kZIDIRuzStartPage:
        ++state->page;
        state->rows = 0;
        state->ink = 0;
        return WriteLine(*state, "PAGE " + std::to_string(state->page));
    case kZIDIRuzWriteRasterData: {
        auto* chunk = static_cast<SZIDIRuzRasterChunk*>(block);
        if (chunk->header.size != sizeof(SZIDIRuzRasterChunk) || !chunk->rows || chunk->rowBytes < 4
            || uint64_t(chunk->rowBytes) * chunk->lineCount > chunk->byteSize)
            return -50;
        for (uint32_t y = 0; y < chunk->lineCount; ++y) {
            const uint8_t* row = chunk->rows + std::size_t(y) * chunk->rowBytes;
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
