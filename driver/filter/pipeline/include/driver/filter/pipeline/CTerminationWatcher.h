// Carries SIGTERM out of signal context. The handler only records the signal, one byte into a pipe; the
// watcher's thread waits on that pipe and runs the owner's CancelJob for each recorded cancel (Interrupt for
// a stop), so the cancel work (the plug-in's cancel, the printer-command library's cancel message, the
// raster cancel) runs on an ordinary thread and may take locks.
//
// One watcher runs per process. Stop handles what was recorded before it and joins the thread: after it
// the owner is no longer reached and may be deleted. The pipe lives for the whole process, so a signal
// that arrives while or after the watcher stops never writes to a closed descriptor.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <thread>

class CPDFToECL;

class CTerminationWatcher {
public:
    CTerminationWatcher() = default;
    ~CTerminationWatcher() { Stop(); }
    CTerminationWatcher(const CTerminationWatcher&) = delete;
    CTerminationWatcher& operator=(const CTerminationWatcher&) = delete;

    // Starts the thread over the owner; signals recorded while no watcher ran are dropped. -50 when the
    // pipe or the thread cannot be had, or a watcher already runs.
    DriverStatus Start(CPDFToECL* owner);
    void Stop();

    // What a signal asks: the job's cancel, or only the filter's end.
    enum class ESignal : char { kCancel = 'T', kStop = 'O' };
    // Async-signal-safe. Does nothing while no watcher runs.
    static void Record(ESignal signal = ESignal::kCancel);

private:
    void Run();

    CPDFToECL* m_owner = nullptr;
    std::thread m_thread;
};
