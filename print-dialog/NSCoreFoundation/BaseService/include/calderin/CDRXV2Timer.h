// A timer that performs its action on the main thread, once or again and again, until it is invalidated.
// It runs on the main run loop and so on the process clock: tests advance the virtual clock to fire it.
// Invalidating it from its own action is allowed; releasing the last reference invalidates it.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/RunLoop.h>

#include <functional>

class CDRXV2Timer : public platform::Object {
public:
    // A new timer, already running: the action after `interval` seconds, and with `repeats` every
    // `interval` seconds after that.
    static platform::Ref<CDRXV2Timer> scheduledTimerWithTimeInterval(
        double interval, std::function<void()> action, bool repeats);

    ~CDRXV2Timer() override { invalidate(); }

    void invalidate();
    bool isValid() const;

private:
    platform::TimerHandle mTimer;
};
