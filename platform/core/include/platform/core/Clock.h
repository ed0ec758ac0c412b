// The one clock that every timer, sleep, time-out and poll interval of the system reads.
//
// Production code asks Clock::current() for the time and sleeps or waits through it. Tests install
// a VirtualClock: time then stands still until the test advances it, so nobody waits for real seconds.
// A thread that sleeps or waits on the virtual clock is woken when advance() moves time past its
// deadline (or when its condition variable is notified). awaitWaiters() lets a test wait for the
// event "the worker is now blocked on the clock" before it advances, instead of guessing with a sleep.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // Monotonic time.
    virtual TimePoint now() const = 0;
    // Calendar time (for dates and log stamps); moves together with now() on the virtual clock.
    virtual WallTime wallNow() const = 0;

    // Blocks the calling thread until `deadline` has passed on this clock.
    virtual void sleepUntil(TimePoint deadline) = 0;
    void sleepFor(Duration duration) { sleepUntil(deadlineAfter(duration)); }

    // now() + `duration`, held at the end of time instead of overflowing (Duration::max() waits for ever).
    TimePoint deadlineAfter(Duration duration) const
    {
        auto start = now();
        if (duration > TimePoint::max() - start)
            return TimePoint::max();
        return start + duration;
    }

    // Waits on `cv` (with `lock` held, released while waiting) until it is notified or `deadline`
    // passes on this clock. May wake spuriously, as any condition wait. Returns false once the deadline
    // has passed, true otherwise.
    virtual bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline) = 0;
    bool waitFor(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, Duration duration)
    {
        return waitUntil(cv, lock, deadlineAfter(duration));
    }

    // Event loops block in poll() rather than on a condition variable. beginPollWait() tells such a loop
    // how long poll() may block in real time (in ms, -1 for no limit) for `deadline`. A clock whose time
    // does not run by itself calls `wake` (from any thread, once) when its time reaches `deadline`, until
    // endPollWait(token). The loop must call endPollWait() after every beginPollWait().
    struct PollWait {
        int timeoutMs = -1;
        std::uint64_t token = 0;
    };
    virtual PollWait beginPollWait(TimePoint deadline, std::function<void()> wake);
    virtual void endPollWait(std::uint64_t token);

    // The clock of this process: the system clock unless a test installed another.
    static Clock& current();
    // The same, kept alive for as long as the caller holds it (for waits that may outlast an install()).
    static std::shared_ptr<Clock> currentShared();
    // Installs `clock` for the whole process; nullptr restores the system clock.
    static void install(std::shared_ptr<Clock> clock);
};

// Steady and system clocks of the machine.
class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    WallTime wallNow() const override;
    void sleepUntil(TimePoint deadline) override;
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline) override;
};

// Test time. Starts at a fixed point and only moves when advanced.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(WallTime wallStart = WallTime(std::chrono::seconds(1'800'000'000)));
    ~VirtualClock() override;

    TimePoint now() const override;
    WallTime wallNow() const override;
    void sleepUntil(TimePoint deadline) override;
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline) override;

    // Moves time forward by `duration`. On the way it stops at each deadline of the calling thread's run
    // loop timers, in deadline order, and fires them there; threads sleeping or waiting on the clock whose
    // deadlines have passed are woken.
    void advance(Duration duration);
    void advanceTo(TimePoint target);

    PollWait beginPollWait(TimePoint deadline, std::function<void()> wake) override;
    void endPollWait(std::uint64_t token) override;

    // Number of threads blocked in sleepUntil/waitUntil on this clock right now, counting run loops that
    // wait for a timer deadline of theirs.
    std::size_t waiterCount() const;
    // Blocks (without a time-out of its own) until at least `count` threads are blocked on this clock.
    void awaitWaiters(std::size_t count) const;

    struct State;

private:
    // Sets the time to `target` (never backwards) and wakes every waiter whose deadline it reached.
    void moveTo(TimePoint target);

    std::unique_ptr<State> m_state;
};

// Installs a VirtualClock for the lifetime of the guard, restoring the previous clock afterwards.
class ScopedVirtualClock {
public:
    ScopedVirtualClock();
    ~ScopedVirtualClock();
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;

    VirtualClock& clock() { return *m_clock; }
    VirtualClock* operator->() { return m_clock.get(); }

private:
    std::shared_ptr<VirtualClock> m_clock;
    std::shared_ptr<Clock> m_previous;
};

} // namespace platform
