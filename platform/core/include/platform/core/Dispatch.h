// Queues of work: the main queue on the main run loop, serial and concurrent background queues on
// worker threads, delayed work on the clock, a counting semaphore with timed waits and once.
//
// A serial queue runs its work one item at a time, in submission order, on a worker thread of its own; a
// concurrent queue runs up to `width` items at once. The main queue posts to RunLoop::main(), so its work
// runs only while the main loop is pumped. Every delay and time-out reads Clock::current(), so tests drive
// them with VirtualClock::advance(). A queue that is destroyed first runs the work already submitted.
#pragma once

#include <platform/core/Clock.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    struct State;

    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    // The queue whose work runs on the main run loop.
    static std::shared_ptr<DispatchQueue> main();
    // The process-wide concurrent background queue.
    static std::shared_ptr<DispatchQueue> global();
    static std::shared_ptr<DispatchQueue> createSerial(std::string label);
    // `width` 0 means the number of processors.
    static std::shared_ptr<DispatchQueue> createConcurrent(std::string label, unsigned width = 0);

    const std::string& label() const;
    bool isMain() const;
    // True on a thread that is running work of this queue right now (for the main queue: on the main
    // loop's thread).
    bool isCurrent() const;

    void async(std::function<void()> work);
    // Runs `work` on the queue and returns once it has run. Called on a thread that already runs work of
    // this queue (the main thread, for the main queue), it runs `work` at once instead of deadlocking.
    void sync(const std::function<void()>& work);
    // Submits `work` once `delay` has passed on the clock.
    void after(Clock::Duration delay, std::function<void()> work);
    // Blocks until every item submitted so far has run (not for the main queue from the main thread).
    void drain();

private:
    explicit DispatchQueue(std::shared_ptr<State> state);

    // Shared with the worker threads, which may outlive the queue when its last owner is its own work.
    std::shared_ptr<State> m_state;
};

// A counting semaphore whose timed waits read the clock.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0) : m_value(value) { }

    void signal();
    void wait();
    // Returns false when the time-out passed (on the clock) without a signal.
    bool waitFor(Clock::Duration timeout);
    bool waitUntil(Clock::TimePoint deadline);

private:
    std::mutex m_mutex;
    std::condition_variable_any m_condition;
    long m_value;
};

// Runs a callable once per flag, however many threads try at the same time; the others wait until it
// has finished. A callable that throws leaves the flag unset, so the next caller tries again.
class DispatchOnce {
public:
    template <class F>
    void operator()(F&& f)
    {
        if (m_done.load(std::memory_order_acquire))
            return;
        std::lock_guard lock(m_mutex);
        if (m_done.load(std::memory_order_relaxed))
            return;
        std::forward<F>(f)();
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done { false };
    std::mutex m_mutex;
};

} // namespace platform
