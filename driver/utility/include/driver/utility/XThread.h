// A worker thread with a start handshake and a close request.
//
// The thread function sets the run state to 1 (SetRunState) as its first step and to 2 when it ends;
// Open returns once the state is no longer 0; a function that ends without ever setting it counts as
// finished (2), so Open never waits for a worker that is gone. CloseRequest sets the close flag and wakes a worker waiting
// in WaitForCloseRequest; CloseComplete joins.
#pragma once

#include <driver/utility/CThread.h>

#include <atomic>
#include <pthread.h>

class XThread : public CThread {
public:
    using ThreadFunction = void* (*)(void*);
    enum : std::uint8_t { kNotStarted = 0, kRunning = 1, kFinished = 2 };

    explicit XThread(std::uint32_t slots = 0, CThreadMutex* mutex = nullptr) : CThread(slots, mutex) {}
    ~XThread() override;

    // Starts the function with `argument` (this object when null); -1 when the thread cannot start.
    DriverStatus Open(ThreadFunction function, void* argument = nullptr);
    DriverStatus CloseRequest();
    DriverStatus CloseComplete();
    DriverStatus Close();

    void SetRunState(std::uint8_t state);
    std::uint8_t GetRunState() const { return m_runState.load(); }
    unsigned char IsOpened() const { return m_opened; }
    unsigned char IsCloseRequested();
    // For the worker: waits (ms 0: without limit) until a close is requested; 1 when it was.
    unsigned char WaitForCloseRequest(std::uint32_t timeoutMs);

private:
    struct Start;
    static void* RunThread(void* start);

    std::condition_variable_any m_closeCondition;
    std::condition_variable_any m_stateCondition;
    pthread_t m_thread{};
    bool m_opened = false;
    bool m_closeRequested = false;
    std::atomic<std::uint8_t> m_runState{kNotStarted};
};
