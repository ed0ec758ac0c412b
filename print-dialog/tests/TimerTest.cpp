// The main-thread timer on the virtual clock: the first firing one interval after the start, a repeat
// one interval after each firing has ended, and no firing once it is invalidated, also from its own action.
#include <calderin/CDRXV2Timer.h>

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Timer : public ::testing::Test {
protected:
    platform::ScopedVirtualClock clock;
    std::vector<std::chrono::milliseconds> firings;

    void SetUp() override { platform::RunLoop::setMain(platform::RunLoop::current()); }
    std::chrono::milliseconds elapsed()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - m_start);
    }
    void note() { firings.push_back(elapsed()); }

private:
    platform::Clock::TimePoint m_start = platform::Clock::current().now();
};

TEST_F(Timer, ANonRepeatingTimerFiresOnceAfterItsInterval)
{
    auto timer = CDRXV2Timer::scheduledTimerWithTimeInterval(0.5, [&] { note(); }, false);
    clock->advance(499ms);
    EXPECT_TRUE(firings.empty());
    EXPECT_TRUE(timer->isValid());
    clock->advance(2s);
    EXPECT_EQ(firings, std::vector<std::chrono::milliseconds> { 500ms });
    EXPECT_FALSE(timer->isValid());
}

TEST_F(Timer, ARepeatWaitsOneIntervalAfterTheFiringHasEnded)
{
    // The first firing lasts 300 ms (a nested modal session, say): the next one comes 500 ms after it ended.
    auto timer = CDRXV2Timer::scheduledTimerWithTimeInterval(0.5, [&] {
        note();
        if (firings.size() == 1)
            clock->advance(300ms);
    }, true);
    clock->advance(1299ms);
    EXPECT_EQ(firings, std::vector<std::chrono::milliseconds> { 500ms }) << "not counted from the first deadline";
    clock->advance(1ms);
    clock->advance(500ms);
    EXPECT_EQ(firings, (std::vector<std::chrono::milliseconds> { 500ms, 1300ms, 1800ms }));
    EXPECT_TRUE(timer->isValid());
}

TEST_F(Timer, AFiringThatThrowsIsCaughtAndTheTimerGoesOn)
{
    auto timer = CDRXV2Timer::scheduledTimerWithTimeInterval(0.5, [&] {
        note();
        if (firings.size() == 1)
            DRX_THROW(kDRXParamErr);
        if (firings.size() == 2)
            throw std::runtime_error("no queue");
    }, true);
    EXPECT_NO_THROW(clock->advance(1500ms)) << "nothing reaches the run loop";
    EXPECT_EQ(firings, (std::vector<std::chrono::milliseconds> { 500ms, 1000ms, 1500ms }));
    EXPECT_TRUE(timer->isValid());
}

TEST_F(Timer, NoFiringAfterInvalidateFromOutsideOrFromItsOwnAction)
{
    auto asleep = CDRXV2Timer::scheduledTimerWithTimeInterval(0.5, [&] { note(); }, true);
    clock->advance(200ms);
    asleep->invalidate();
    EXPECT_FALSE(asleep->isValid()) << "at once";

    // The pane's way: its action stops the timer and lets go of the last reference to it.
    platform::Ref<CDRXV2Timer> held;
    held = CDRXV2Timer::scheduledTimerWithTimeInterval(0.5, [&] {
        note();
        held->invalidate();
        held = nullptr;
    }, true);
    clock->advance(3s);
    EXPECT_EQ(firings, std::vector<std::chrono::milliseconds> { 700ms });
    EXPECT_EQ(held, nullptr);
}

} // namespace
