#include <calderin/CDRXV2Timer.h>

#include <chrono>

platform::Ref<CDRXV2Timer> CDRXV2Timer::scheduledTimerWithTimeInterval(
    double interval, std::function<void()> action, bool repeats)
{
    auto timer = platform::makeRef<CDRXV2Timer>();
    const auto duration = std::chrono::duration_cast<platform::Clock::Duration>(
        std::chrono::duration<double>(interval > 0 ? interval : 0.0001));
    auto& loop = platform::RunLoop::main();
    timer->mTimer = repeats ? loop.addRepeatingTimer(duration, std::move(action))
                            : loop.addSingleShotTimer(duration, std::move(action));
    return timer;
}

void CDRXV2Timer::invalidate()
{
    mTimer.cancel();
}

bool CDRXV2Timer::isValid() const
{
    return mTimer.isActive();
}
