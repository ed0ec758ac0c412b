// The printer-command stage's one entry point: the filter's messages dispatched to the handle's stage.
#include "PrinterCommandStage.h"

#include <printer-command/ZIDIRuzMessages.h>

#include <mutex>
#include <new>
#include <set>

namespace {

using printer_command::PrinterCommandStage;

// Handles alive in this process. The cancel may come from another thread at any time, even after the
// handle was terminated, so it only reaches a stage found here, under the lock that terminating takes.
std::mutex& handleLock()
{
    static std::mutex lock;
    return lock;
}

std::set<const void*>& liveHandles()
{
    static std::set<const void*> handles;
    return handles;
}

bool isLive(const void* handle)
{
    std::lock_guard<std::mutex> guard(handleLock());
    return liveHandles().count(handle) != 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SendMessageToZIDIRuz(uint32_t message, void* block, void*)
{
    auto* header = static_cast<SZIDIRuzHeader*>(block);
    if (!header || (header->version != kZIDIRuzVersion && header->version != kZIDIRuzVersion1))
        return printer_command::kStageParamErr;
    if (message == kZIDIRuzInitialize) {
        if (header->size != sizeof(SZIDIRuzSimple) || header->handle)
            return printer_command::kStageParamErr;
        auto* stage = new (std::nothrow) PrinterCommandStage;
        if (!stage)
            return printer_command::kStageMemFullErr;
        std::lock_guard<std::mutex> guard(handleLock());
        liveHandles().insert(stage);
        header->handle = stage;
        return printer_command::kStageNoErr;
    }
    auto* stage = static_cast<PrinterCommandStage*>(header->handle);
    if (message == kZIDIRuzCancelJob) {
        std::lock_guard<std::mutex> guard(handleLock());
        if (!liveHandles().count(stage))
            return -108;
        stage->cancel();
        return printer_command::kStageNoErr;
    }
    if (!stage || !isLive(stage))
        return -108;
    switch (message) {
    case kZIDIRuzTerminate: {
        {
            std::lock_guard<std::mutex> guard(handleLock());
            liveHandles().erase(stage);
        }
        // A job still open is ended first, so its stream closes whole.
        delete stage;
        return printer_command::kStageNoErr;
    }
    case kZIDIRuzInitializeJob:
        return stage->initializeJob(*static_cast<SZIDIRuzInitializeJob*>(block));
    case kZIDIRuzTerminateJob:
        return stage->terminateJob();
    case kZIDIRuzStartPage:
        return stage->startPage(*static_cast<SZIDIRuzStartPage*>(block));
    case kZIDIRuzWriteRasterData:
        return stage->writeRows(*static_cast<SZIDIRuzWriteRasterData*>(block));
    case kZIDIRuzEndPage:
        return stage->endPage();
    default:
        return printer_command::kStageParamErr;
    }
}
