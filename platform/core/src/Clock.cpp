// The process clock and the system clock.
#include <platform/core/Clock.h>

#include <algorithm>
#include <climits>
#include <thread>

namespace platform {

namespace {

// Keeps one replaceable clock for the process and falls back to the standard library's clocks
// while none is installed. The installed pointer is read and swapped under g_clockMutex, so
// callers on different threads see either the old clock or the new one. A plain reference from
// current() suits a short read, while a caller that blocks on the clock takes currentShared().
std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;

const std::shared_ptr<SystemClock>& systemClock()
{
    static const std::shared_ptr<SystemClock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

Clock& Clock::current()
{
    std::lock_guard lock(g_clockMutex);
    if (g_clock)
        return *g_clock;
    return *systemClock();
}

std::shared_ptr<Clock> Clock::currentShared()
{
    std::lock_guard lock(g_clockMutex);
    if (g_clock)
        return g_clock;
    return systemClock();
}

Clock::PollWait Clock::beginPollWait(TimePoint deadline, std::function<void()>)
{
    // Round up, so that a loop does not wake just before its deadline and spin.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now()).count();
    // With 1.2 ms left this gives 2, a deadline already past gives 0, and a wait beyond INT_MAX
    // milliseconds is cut to INT_MAX.
    return PollWait { static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX)), 0 };
}

void Clock::endPollWait(std::uint64_t) { }

void Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(g_clockMutex);
    // Installing a null pointer brings the system clock back.
    g_clock = std::move(clock);
}

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

Clock::WallTime SystemClock::wallNow() const { return std::chrono::system_clock::now(); }

void SystemClock::sleepUntil(TimePoint deadline) { std::this_thread::sleep_until(deadline); }

bool SystemClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline)
{
    // True also covers a spurious wake, so callers must test their own condition again.
    return cv.wait_until(lock, deadline) == std::cv_status::no_timeout;
}

} // namespace platform
