// The event loop of a thread: calls posted from any thread, timers on the process clock and
// file-descriptor notifiers.
//
// Each thread has at most one RunLoop, made on first use by RunLoop::current(). RunLoop::main() is the
// loop of the thread that first asked for it (or that was set with setMain()); the setup assistant, the
// print dialog and the manuals launcher run on it. Every method may be called from any thread; the
// callbacks always run on the loop's own thread, without any lock of the loop held, so a callback may
// post, add and cancel timers and notifiers, and run the loop nested (pumpOnce, runUntil).
//
// One pass of the loop runs, in this order: the calls posted before the pass began (in posting order),
// the timers that are due (in deadline order, ties in the order they were added), then the notifiers
// whose descriptors are ready. The loop waits in poll() on its descriptors and an eventfd that post(),
// stop() and timer changes write. Deadlines are read on Clock::current(): under a VirtualClock the loop
// does not block in real time for a timer; it sleeps until a post, a descriptor or an advance() of the
// clock wakes it, and VirtualClock::advance() on the loop's own thread fires its timers on the way.
#pragma once

#include <platform/core/Clock.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform {

class RunLoop;

// A timer or notifier on a run loop. cancel() may be called from any thread, also from the source's own
// callback, and releases the callback; dropping the handle leaves the source in place. Handles may
// outlive their loop (they are then inactive).
class RunLoopSourceHandle {
public:
    struct Record;

    RunLoopSourceHandle() = default;
    explicit RunLoopSourceHandle(std::shared_ptr<Record> record) : m_record(std::move(record)) { }

    // A no-op for an empty, fired or cancelled handle.
    void cancel();
    // True while the source will still call back: a timer armed and (single shot) not yet fired, a
    // notifier not cancelled.
    bool isActive() const;
    explicit operator bool() const { return m_record != nullptr; }

private:
    std::shared_ptr<Record> m_record;
};

class TimerHandle : public RunLoopSourceHandle {
public:
    using RunLoopSourceHandle::RunLoopSourceHandle;
};

// The loop never closes the descriptor; cancel the notifier before closing it.
class NotifierHandle : public RunLoopSourceHandle {
public:
    using RunLoopSourceHandle::RunLoopSourceHandle;
};

// Another event loop whose sources run inside the passes of a RunLoop, so that one thread has one loop
// (the windowed back end's toolkit). Each pass asks it, before waiting, for its descriptors and how long
// it may wait, and right after the wait lets it run what became ready, before the loop's own callbacks.
// It is called on the loop's thread only, also in nested passes (a callback of its own may run one).
class RunLoopPollSource {
public:
    // Laid out as struct pollfd.
    struct Descriptor {
        int fd;
        short events;
        short revents;
    };

    virtual ~RunLoopPollSource() = default;
    // Appends its descriptors to `fds` and lowers `timeoutMs` (-1: no limit) to what it can wait in real
    // time; 0 when something of it is ready now.
    virtual void prepare(std::vector<Descriptor>& fds, int& timeoutMs) = 0;
    // The descriptors it added, with what poll() found. Returns the number of its callbacks that ran
    // (a runUntilIdle() goes on while this is not 0).
    virtual std::size_t dispatch(std::span<const Descriptor> fds) = 0;
};

class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    // What a notifier waits for and what it is told. Error covers hang-up, an error condition on the
    // descriptor and a descriptor that is not open; a notifier told Error for a closed descriptor is
    // cancelled so the loop does not spin on it.
    using Events = unsigned;
    static constexpr Events Readable = 1;
    static constexpr Events Writable = 2;
    static constexpr Events Error = 4;

    enum class WaitMode {
        WaitForEvents, // block until something is ready to run
        PollForEvents, // run only what is ready now
    };

    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The loop of the calling thread, made on first use. It lives until the thread ends (and as long as
    // someone holds shared()).
    static RunLoop& current();
    // The calling thread's loop if it has one, without making it.
    static RunLoop* currentIfExists();
    // The main loop: set with setMain(), or else the loop of the first thread that asks.
    static RunLoop& main();
    static void setMain(RunLoop& loop);

    std::shared_ptr<RunLoop> shared() { return shared_from_this(); }
    // True on the thread this loop belongs to.
    bool isCurrent() const;

    // Runs passes until stop(). Nested runs are allowed; stop() ends the innermost one.
    void run();
    // Asks the running run() to return after its current pass. Callable from any thread; a stop() while
    // the loop is not running makes the next run() return after one pass.
    void stop();

    // Runs one pass. With WaitForEvents it first blocks until a posted call, a due timer or a ready
    // descriptor is there. Returns the number of callbacks it ran.
    std::size_t pumpOnce(WaitMode mode = WaitMode::WaitForEvents);
    // Runs passes without blocking until one finds nothing to run. Returns the callbacks run in all.
    std::size_t runUntilIdle();
    // Runs passes until `done()` is true (checked before each pass) or `timeout` has passed on the clock.
    // Returns whether `done()` became true.
    bool runUntil(const std::function<bool()>& done, Clock::Duration timeout);

    // Queues `call` to run on the loop's thread and wakes the loop. Callable from any thread.
    void post(std::function<void()> call);

    // Fires `callback` once, `delay` after now on the clock.
    TimerHandle addSingleShotTimer(Clock::Duration delay, std::function<void()> callback);
    // Fires `callback` every `interval` (at least 1 ms). The next deadline is counted from the previous
    // deadline, not from when the callback ran; deadlines the loop missed while busy are skipped, not
    // fired in a burst. The callback never runs inside itself: while it runs the loop nested, the timer
    // waits, and the ticks that passed meanwhile are skipped.
    TimerHandle addRepeatingTimer(Clock::Duration interval, std::function<void()> callback);
    // Calls `callback(ready)` on every pass in which `fd` is ready for any of `interest` (Readable,
    // Writable; Error is always reported).
    NotifierHandle addNotifier(int fd, Events interest, std::function<void(Events ready)> callback);

    // Joins `source` to the loop's passes (nullptr takes it off again). One at a time.
    void setPollSource(std::shared_ptr<RunLoopPollSource> source);

    // Number of timers armed on this loop.
    std::size_t timerCount() const;

    struct State;

private:
    friend class VirtualClock;
    friend class RunLoopSourceHandle;

    RunLoop();

    // The earliest deadline of an armed timer.
    std::optional<Clock::TimePoint> nextTimerDeadline() const;
    // Fires, in deadline order, the timers due at `now` that were armed before the call. Returns the
    // number fired.
    std::size_t fireDueTimers(Clock::TimePoint now);
    // One pass; with `limit`, a wait ends at that time on the clock.
    std::size_t pump(WaitMode mode, std::optional<Clock::TimePoint> limit);
    TimerHandle addTimer(Clock::Duration delay, Clock::Duration interval, bool repeating, std::function<void()> callback);
    void wake();

    std::unique_ptr<State> m_state;
};

} // namespace platform
