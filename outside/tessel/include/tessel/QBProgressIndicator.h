// A progress bar that runs by itself: to its maximum over a given time, or to a value over a duration.
//
// The steps are timers on the calling thread's run loop, every tickInterval on the process clock, so a
// test drives them with the virtual clock. The delegate (held weakly) hears didIndicatorMaxValue once
// the timed run has reached the maximum.
#pragma once

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/ProgressIndicator.h>

#include <memory>

class QBProgressIndicator;

class QBProgressIndicatorDelegate {
public:
    virtual ~QBProgressIndicatorDelegate() = default;
    virtual void didIndicatorMaxValue(QBProgressIndicator&) { }
};

class QBProgressIndicator : public platform::ui::ProgressIndicator {
public:
    static constexpr platform::Clock::Duration tickInterval = std::chrono::milliseconds(100);

    using ProgressIndicator::ProgressIndicator;
    ~QBProgressIndicator() override;

    void setDelegate(std::weak_ptr<QBProgressIndicatorDelegate> delegate) { m_delegate = std::move(delegate); }

    // Sets the maximum, starts from the minimum and moves evenly to the maximum over `seconds`; then tells
    // the delegate. A run already going is replaced. Zero or negative seconds reach the maximum at the
    // first step.
    void startProgressIndicatorWithMaxValue(double maxValue, double seconds);
    // The timer of the timed run; cancelling it stops the run where it is (the delegate is not told).
    platform::TimerHandle& waitUntilMaxValueTimer() { return m_maxValueTimer; }

    // Moves to `value` evenly over `seconds` (at once for zero), replacing an earlier move.
    void setDoubleValue(double value, double seconds);
    void incrementBy(double delta, double seconds);
    // Stops every run and move and shows the maximum.
    void endProgressIndicator();

    using ProgressIndicator::incrementBy;
    using ProgressIndicator::setDoubleValue;

private:
    // Steps from the current value to `target` over `seconds`; `done` runs once it is there.
    platform::TimerHandle animate(double target, double seconds, std::function<void()> done);

    std::weak_ptr<QBProgressIndicatorDelegate> m_delegate;
    platform::TimerHandle m_maxValueTimer;
    platform::TimerHandle m_moveTimer;
};
