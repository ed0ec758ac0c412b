#include <calderin/CDRXV2Timer.h>

#include <calderin/CDRXV2Exception.h>

#include <chrono>
#include <cstdio>
#include <exception>

// What the run loop's single-shot timer holds: the timer may be gone while its firing runs.
struct CDRXV2Timer::State {
    std::function<void()> action;
    platform::Clock::Duration interval {};
    bool repeats = false;
    bool valid = false;
    platform::TimerHandle pending;

    static void arm(const std::shared_ptr<State>& state)
    {
        state->pending = platform::RunLoop::main().addSingleShotTimer(
            state->interval, [weak = std::weak_ptr<State>(state)] { fire(weak.lock()); });
    }

    // A firing that throws must not unwind through the host's run loop: it is logged and the timer goes on.
    static void runCaught(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const CDRXV2Exception& error) {
            std::fprintf(stderr, "Calderin: a timer's action failed with %d\n", int(error.code()));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Calderin: a timer's action failed: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "Calderin: a timer's action failed\n");
        }
    }

    static void fire(const std::shared_ptr<State>& state)
    {
        if (!state || !state->valid)
            return;
        // A copy, so that the action may invalidate or release the timer while it runs.
        auto action = state->action;
        if (!state->repeats) {
            state->valid = false;
            state->action = nullptr;
        }
        if (action)
            runCaught(action);
        if (state->repeats && state->valid)
            arm(state);
    }
};

platform::Ref<CDRXV2Timer> CDRXV2Timer::scheduledTimerWithTimeInterval(
    double interval, std::function<void()> action, bool repeats)
{
    auto timer = platform::makeRef<CDRXV2Timer>();
    auto state = std::make_shared<State>();
    state->action = std::move(action);
    state->interval = std::chrono::duration_cast<platform::Clock::Duration>(
        std::chrono::duration<double>(interval > 0 ? interval : 0.0001));
    state->repeats = repeats;
    state->valid = true;
    State::arm(state);
    timer->mState = std::move(state);
    return timer;
}

void CDRXV2Timer::invalidate()
{
    if (!mState)
        return;
    mState->valid = false;
    mState->pending.cancel();
    mState->action = nullptr;
}

bool CDRXV2Timer::isValid() const
{
    return mState && mState->valid;
}
