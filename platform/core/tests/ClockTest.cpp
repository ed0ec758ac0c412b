// The virtual clock: time that moves only when advanced, waking sleeping and waiting threads on time.
#include <platform/core/Clock.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace platform {
namespace {

TEST(ClockTest, ScopedVirtualClockInstallsAndRestores)
{
    // Kept as a pointer so that identity is compared: the end of the scope must bring back the
    // very same clock object, not one that merely shows the same time.
    Clock* before = &Clock::current();
    {
        ScopedVirtualClock clock;
        EXPECT_EQ(&Clock::current(), &clock.clock());
        {
            // Scopes nest. The end of the inner one must bring back the outer virtual clock, not
            // the clock that was current before both.
            ScopedVirtualClock inner;
            EXPECT_EQ(&Clock::current(), &inner.clock());
        }
        EXPECT_EQ(&Clock::current(), &clock.clock());
    }
    EXPECT_EQ(&Clock::current(), before);
}

TEST(ClockTest, TimeStandsStillUntilAdvancedAndWallTimeMovesAlong)
{
    ScopedVirtualClock clock;
    auto start = clock->now();
    auto wallStart = clock->wallNow();
    EXPECT_EQ(clock->now(), start);

    clock->advance(1500ms);
    EXPECT_EQ(clock->now() - start, 1500ms);
    EXPECT_EQ(clock->wallNow() - wallStart, 1500ms);

    // Time never runs backwards.
    clock->advanceTo(start);
    EXPECT_EQ(clock->now() - start, 1500ms);
}

TEST(ClockTest, SleeperWakesOnlyOnceItsDeadlineHasPassed)
{
    ScopedVirtualClock clock;
    auto deadline = clock->now() + 1s;
    // The deadline is fixed before the thread starts, so it does not depend on when the sleeper
    // gets to run.
    std::thread sleeper([&] { Clock::current().sleepUntil(deadline); });

    // Without this the advance could come before the sleeper has blocked, and the count checked
    // below might still be 0.
    clock->awaitWaiters(1);
    clock->advance(999ms);
    // The count only drops when the clock releases the sleeper, so this is exact, not a race.
    EXPECT_EQ(clock->waiterCount(), 1u);

    // 999 ms + 1 ms lands exactly on the 1 s deadline, so reaching it is enough. The count is
    // already 0 when advance() returns, before the thread is joined.
    clock->advance(1ms);
    EXPECT_EQ(clock->waiterCount(), 0u);
    sleeper.join();
    EXPECT_GE(clock->now(), deadline);
}

TEST(ClockTest, SleepWithPassedDeadlineReturnsAtOnce)
{
    ScopedVirtualClock clock;
    clock->sleepFor(0s);
    // Nobody advances the clock in this test, so a sleep that blocked here would hang.
    clock->sleepUntil(clock->now() - 1s);
    EXPECT_EQ(clock->waiterCount(), 0u);
}

TEST(ClockTest, WaitReturnsTrueWhenNotifiedAndFalseAtTheDeadline)
{
    ScopedVirtualClock clock;
    std::mutex mutex;
    std::condition_variable_any condition;
    bool ready = false;

    auto waiter = std::async(std::launch::async, [&] {
        std::unique_lock lock(mutex);
        auto deadline = Clock::current().now() + 10s;
        // A wake-up alone does not prove that the flag is set, so it is tested again after each
        // one. Only a false result, the deadline, ends the loop without it.
        while (!ready) {
            if (!Clock::current().waitUntil(condition, lock, deadline))
                return false;
        }
        return true;
    });
    clock->awaitWaiters(1);
    {
        // Setting the flag under the mutex keeps it from changing between the waiter's test of it
        // and its wait, which would lose the notification.
        std::lock_guard lock(mutex);
        ready = true;
    }
    condition.notify_all();
    EXPECT_TRUE(waiter.get());

    auto timedOut = std::async(std::launch::async, [&] {
        std::unique_lock lock(mutex);
        return Clock::current().waitFor(condition, lock, 5s);
    });
    // The task works out its 5 s from the time at which it starts waiting. Were the clock advanced
    // first, the deadline would move to 10 s after the old time and nothing would ever reach it.
    clock->awaitWaiters(1);
    clock->advance(5s);
    EXPECT_FALSE(timedOut.get());
}

// A waiter that has just checked the time must not miss an advance that happens before it blocks: each
// round would hang if the wake-up were lost.
TEST(ClockTest, AdvanceRacingWithWaitersLosesNoWakeUp)
{
    ScopedVirtualClock clock;
    std::mutex mutex;
    std::condition_variable_any condition;
    constexpr int rounds = 300;

    std::thread waiter([&] {
        for (int i = 1; i <= rounds; ++i) {
            // Each round is due 1 ms after the time it reads, and the main thread advances 1 ms
            // per round, so 300 advances release exactly 300 waits. Odd rounds sleep, even ones
            // wait on the condition.
            auto deadline = Clock::current().now() + 1ms;
            if (i % 2) {
                Clock::current().sleepUntil(deadline);
                continue;
            }
            std::unique_lock lock(mutex);
            // Nothing notifies this condition, so a true result is just an early wake-up and the
            // wait starts again until the deadline gives false.
            while (Clock::current().waitUntil(condition, lock, deadline)) {
            }
        }
    });
    for (int i = 0; i < rounds; ++i) {
        clock->awaitWaiters(1);
        clock->advance(1ms);
    }
    waiter.join();
}

TEST(ClockTest, AdvanceFiresTheCallingThreadsTimersAtTheirDeadlines)
{
    ScopedVirtualClock clock;
    auto& loop = RunLoop::current();
    auto start = clock->now();
    std::vector<Clock::Duration> firedAt;
    auto record = [&] { firedAt.push_back(Clock::current().now() - start); };
    // Added latest first, so the order of firing must come from the deadlines. The handler records
    // 250 ms although the advance goes to 999 ms: the clock stops at each deadline on its way.
    loop.addSingleShotTimer(1s, record);
    loop.addSingleShotTimer(250ms, record);

    clock->advance(999ms);
    EXPECT_EQ(firedAt, (std::vector<Clock::Duration> { 250ms }));
    clock->advance(1ms);
    EXPECT_EQ(firedAt, (std::vector<Clock::Duration> { 250ms, 1s }));
    EXPECT_EQ(clock->now() - start, 1s);
}

TEST(ClockTest, AdvanceWakesALoopWaitingOnAnotherThread)
{
    ScopedVirtualClock clock;
    std::promise<Clock::TimePoint> fired;
    std::promise<std::shared_ptr<RunLoop>> started;
    std::thread worker([&] {
        auto& loop = RunLoop::current();
        loop.addSingleShotTimer(1h, [&] {
            fired.set_value(Clock::current().now());
            RunLoop::current().stop();
        });
        // Handed out only after the timer was added, so the main thread cannot advance past a
        // timer that does not exist yet.
        started.set_value(loop.shared());
        loop.run();
    });
    auto loop = started.get_future().get();
    auto start = clock->now();

    // The loop waits for its timer without a real time-out; it counts as blocked on the clock.
    clock->awaitWaiters(1);
    clock->advance(1h);
    EXPECT_EQ(fired.get_future().get() - start, 1h);
    worker.join();
}

} // namespace
} // namespace platform
