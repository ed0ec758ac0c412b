// The process clock and the system clock.
#include <platform/core/Clock.h>

#include <atomic>
#include <thread>

namespace platform {

namespace {

std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;

SystemClock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace

Clock& Clock::current()
{
    std::lock_guard lock(g_clockMutex);
    if (g_clock)
        return *g_clock;
    return systemClock();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

Clock::WallTime SystemClock::wallNow() const { return std::chrono::system_clock::now(); }

void SystemClock::sleepUntil(TimePoint deadline) { std::this_thread::sleep_until(deadline); }

bool SystemClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline)
{
    return cv.wait_until(lock, deadline) == std::cv_status::no_timeout;
}

} // namespace platform
