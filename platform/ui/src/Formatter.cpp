/*
 * Counts beep calls in an atomic counter, without making a sound, for beepCount to report.
 */
#include <platform/ui/Formatter.h>

#include <atomic>

namespace platform::ui {

namespace {
std::atomic<std::uint64_t> beeps { 0 };
}

void beep()
{
    beeps.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t beepCount()
{
    return beeps.load(std::memory_order_relaxed);
}

} // namespace platform::ui
