// A timer that performs its action on the main thread, once or again and again, until it is invalidated.
// It runs on the main run loop and so on the process clock: tests advance the virtual clock to fire it.
// Each wait starts when the previous firing has ended, so firings lie at least one interval plus the
// firing's own duration apart. Invalidating it from its own action is allowed, and so is releasing the
// last reference there; releasing the last reference invalidates it.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/RunLoop.h>

#include <functional>
#include <memory>

class CDRXV2Timer : public platform::Object {
public:
    // A new timer, already running: the action after `interval` seconds, and with `repeats` again
    // `interval` seconds after each firing has ended.
    static platform::Ref<CDRXV2Timer> scheduledTimerWithTimeInterval(
        double interval, std::function<void()> action, bool repeats);

    ~CDRXV2Timer() override { invalidate(); }

    // No firing begins after it returns; the action is released.
    void invalidate();
    bool isValid() const;

    struct State;

private:
    std::shared_ptr<State> mState;
};
