// Threads, locks, semaphores, timers and stop watches, on the virtual clock.
#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLStopWatch.h>
#include <netsetup/core/CKLThread.h>
#include <netsetup/core/CKLTimer.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs until it is asked to end. Its Sleep waits on the platform clock, so under a virtual clock
// the loop sees the request after a test has advanced the time. The flags are atomic because the
// worker writes them while the test thread reads them.
class PollingWorker : public CKLThread {
public:
    void OnThread(void*) override
    {
        started = true;
        while (!IsRequestEnd())
            Sleep(5);
        // Set after the loop, so it shows that the method ran to its end.
        finished = true;
    }
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
};

class ReturningWorker : public CKLThread {
public:
    // The argument is stored before the count goes up, so a test that has seen the new count can
    // read the matching argument.
    void OnThread(void* argument) override { seen = argument; ++runs; }
    std::atomic<void*> seen{nullptr};
    std::atomic<int> runs{0};
};

class ThrowingWorker : public CKLThread {
public:
    // The exception is thrown as a pointer, so a handler has to catch a pointer type; a catch by
    // reference would not match.
    void OnThread(void*) override { throw new EKLIOException("KLStd", "test", 1, "x", 0); }
};

class SelfEndingWorker : public CKLThread {
public:
    void OnThread(void*) override
    {
        // Called on the worker's own thread. If End waited for the thread here, it would wait for
        // itself and the flag below would stay false.
        End();
        endedInside = true;
    }
    std::atomic<bool> endedInside{false};
};

// Waits, without a clock, until `done` holds; a failing condition ends the test after a while.
template <typename Condition>
bool eventually(Condition done)
{
    // Yields first, which is enough for short waits, then polls each millisecond for up to ten
    // seconds of real time. The condition is evaluated many times, and once more for the result,
    // so it must bear repeated calls.
    for (int i = 0; i < 20000 && !done(); ++i)
        std::this_thread::yield();
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    return done();
}

// Advances the virtual clock in steps until the future is ready.
template <typename Future>
void advanceUntilReady(platform::VirtualClock& clock, Future& future, std::chrono::milliseconds step)
{
    for (int i = 0; i < 100000 && future.wait_for(0ms) != std::future_status::ready; ++i) {
        clock.advance(step);
        // Gives the woken thread a moment of real time to finish or go back to sleep before the
        // clock moves again.
        future.wait_for(1ms);
    }
}

} // namespace

TEST(KLThread, StartsOnceRunsAndEnds)
{
    platform::ScopedVirtualClock clock;
    PollingWorker worker;
    // Before the first start the end request already reads as true.
    EXPECT_TRUE(worker.IsRequestEnd());
    EXPECT_FALSE(worker.IsStarted());
    worker.Start(nullptr);
    EXPECT_TRUE(worker.IsStarted());
    worker.Start(nullptr); // already running: nothing happens
    ASSERT_TRUE(eventually([&] { return worker.started.load(); }));
    // The worker has to be asleep on the virtual clock before the time is moved.
    clock->awaitWaiters(1);
    // End returns once the worker has finished, and the worker needs the clock to move. It
    // therefore runs on another thread while this one advances the time; called directly here, the
    // two would wait for each other.
    auto ended = std::async(std::launch::async, [&] { worker.End(); });
    advanceUntilReady(clock.clock(), ended, 5ms);
    ended.get();
    EXPECT_TRUE(worker.finished);
    EXPECT_FALSE(worker.IsStarted());
    EXPECT_TRUE(worker.IsRequestEnd());
}

TEST(KLThread, FinishedRunIsJoinedByTheNextStart)
{
    ReturningWorker worker;
    int first = 1;
    int second = 2;
    worker.Start(&first);
    // The first run returns by itself and End is not called, so the second Start meets a thread
    // that is finished but not yet cleaned up.
    ASSERT_TRUE(eventually([&] { return !worker.IsStarted(); }));
    EXPECT_EQ(worker.seen.load(), &first);
    worker.Start(&second);
    // A count of 2 shows that the second Start was not ignored like one on a running thread.
    ASSERT_TRUE(eventually([&] { return worker.runs.load() == 2; }));
    EXPECT_EQ(worker.seen.load(), &second);
    worker.End();
}

TEST(KLThread, ExceptionsEndTheRunQuietlyAndEndInsideDoesNotWait)
{
    ThrowingWorker throwing;
    throwing.Start(nullptr);
    // An exception that left the thread function would call std::terminate and stop the whole test
    // program, so reaching this point shows it was caught.
    ASSERT_TRUE(eventually([&] { return !throwing.IsStarted(); }));
    throwing.End();

    SelfEndingWorker self;
    self.Start(nullptr);
    ASSERT_TRUE(eventually([&] { return self.endedInside.load(); }));
    EXPECT_TRUE(self.IsRequestEnd());
    self.End();
}

TEST(KLThread, SleepWaitsOnThePlatformClock)
{
    platform::ScopedVirtualClock clock;
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        CKLThread::Sleep(1500);
        woke = true;
    });
    // If the clock moved before the sleeper was waiting, its 1500 ms would count from a later time
    // and the join below would hang.
    clock->awaitWaiters(1);
    // One millisecond short of the limit the sleeper must still wait.
    clock->advance(1499ms);
    EXPECT_FALSE(woke);
    clock->advance(1ms);
    sleeper.join();
    EXPECT_TRUE(woke);
}

TEST(KLThreadSync, RecursiveAndOwnedLocks)
{
    CKLThreadSync sync;
    ASSERT_TRUE(sync.IsCreated());
    EXPECT_TRUE(sync.Lock());
    // The same thread takes the lock again without blocking; two unlocks then balance the two
    // locks.
    EXPECT_TRUE(sync.Lock());
    EXPECT_TRUE(sync.Unlock());
    EXPECT_TRUE(sync.Unlock());
    {
        // This guard is never told to lock. The refused Unlock after the block shows that it left
        // the lock free.
        CKLThreadLock never(&sync);
        CKLThreadLock none(nullptr);
        EXPECT_FALSE(none.Lock());
    }
    EXPECT_FALSE(sync.Unlock());

    CKLLockableObject object;
    EXPECT_TRUE(object.Lock());
    EXPECT_TRUE(object.Lock());
    std::atomic<bool> second{false};
    std::thread other([&] {
        // This thread does not own the lock, so its Unlock must raise and leave the owner's hold
        // in place. The Lock after it then blocks until the main thread has released twice.
        expectRaise<EKLUnlockException>([&] { object.Unlock(); });
        object.Lock();
        second = true;
        object.Unlock();
    });
    // Gives back one of two levels, so the other thread must still be kept out.
    object.Unlock();
    EXPECT_FALSE(second);
    object.Unlock();
    other.join();
    EXPECT_TRUE(second);
}

TEST(KLSemaphore, CountsAndLimits)
{
    CKLSemaphore uncreated;
    EXPECT_EQ(uncreated.Wait(0), -1);
    EXPECT_EQ(uncreated.Post(), -1);
    CKLSemaphore semaphore;
    // A limit of 0 and a negative start count are refused, and the object can still be created
    // afterwards.
    EXPECT_FALSE(semaphore.Create(0, 0));
    EXPECT_FALSE(semaphore.Create(1, -1));
    // The start count may exceed the limit: 5 tokens stand although the limit is 1. The limit acts
    // on Post, which fails until the count is below 1.
    ASSERT_TRUE(semaphore.Create(1, 5));
    EXPECT_FALSE(semaphore.Create(1, 0));
    EXPECT_EQ(semaphore.GetTokenCount(), 5);
    EXPECT_EQ(semaphore.Post(), -1);
    // Refused although tokens are free. The tests below use -1 to wait without a time limit; other
    // negative values are not accepted.
    EXPECT_EQ(semaphore.Wait(-2), -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(semaphore.Wait(0), 0);
    // The tokens are used up, and 1 is the result for a time-out, apart from -1 for an error.
    EXPECT_EQ(semaphore.Wait(0), 1);
    EXPECT_EQ(semaphore.Post(), 0);
    EXPECT_EQ(semaphore.Post(), -1);
    EXPECT_EQ(semaphore.GetTokenCount(), 1);
}

TEST(KLSemaphore, TimedWaitEndsOnTheClockAndLeavesNoEntry)
{
    platform::ScopedVirtualClock clock;
    CKLSemaphore semaphore;
    semaphore.Create(10, 0);
    auto waited = std::async(std::launch::async, [&] { return semaphore.Wait(250); });
    clock->awaitWaiters(1);
    clock->advance(249ms);
    // Allows 20 ms of real time to show that the wait is still pending at 249 virtual
    // milliseconds.
    EXPECT_EQ(waited.wait_for(20ms), std::future_status::timeout);
    clock->advance(1ms);
    EXPECT_EQ(waited.get(), 1);
    // A waiter that timed out must be out of the queue, or a later token could go to a thread that
    // no longer waits.
    EXPECT_EQ(semaphore.GetWaiterCount(), 0);
}

TEST(KLSemaphore, WaitersAreServedInOrder)
{
    CKLSemaphore semaphore;
    semaphore.Create(10, 0);
    std::vector<int> order;
    std::mutex orderMutex;
    std::thread first([&] {
        semaphore.Wait(-1);
        std::lock_guard<std::mutex> g(orderMutex);
        order.push_back(1);
    });
    // The second thread starts after the first is queued; otherwise the scheduler would decide who
    // came first.
    ASSERT_TRUE(eventually([&] { return semaphore.GetWaiterCount() == 1; }));
    std::thread second([&] {
        semaphore.Wait(-1);
        std::lock_guard<std::mutex> g(orderMutex);
        order.push_back(2);
    });
    ASSERT_TRUE(eventually([&] { return semaphore.GetWaiterCount() == 2; }));
    semaphore.Post();
    // The first thread must have noted its number before the next Post. With both awake at once
    // they could write in either order, even if served correctly.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> g(orderMutex);
        return order.size() == 1;
    }));
    semaphore.Post();
    first.join();
    second.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

namespace {

void countCall(void* argument)
{
    // The argument is untyped, so callers must pass the address of a std::atomic<int>; the
    // compiler cannot check it.
    ++*static_cast<std::atomic<int>*>(argument);
}

} // namespace

TEST(KLTimer, FiresOnceAtTheFirstCheckAfterTheTimeout)
{
    platform::ScopedVirtualClock clock;
    std::atomic<int> calls{0};
    CKLTimer timer;
    EXPECT_FALSE(timer.IsStopTimer());
    // With a time-out of 1000 and a check period of 300 the checks fall at 300, 600, 900 and 1200
    // ms, so the call comes at 1200 and not at 1000.
    timer.StartTimer(&countCall, &calls, 1000, 300);
    for (int step = 0; step < 3; ++step) {
        // The timer must be waiting again before the next step, or two steps could fall into one
        // check.
        clock->awaitWaiters(1);
        clock->advance(300ms);
    }
    clock->awaitWaiters(1);
    EXPECT_EQ(calls, 0); // 900 ms
    clock->advance(300ms); // 1200 ms: the check after the time-out
    ASSERT_TRUE(eventually([&] { return timer.IsStopTimer(); }));
    EXPECT_EQ(calls, 1);
    timer.End();
}

TEST(KLTimer, StopBeforeTheTimeoutAndRearm)
{
    platform::ScopedVirtualClock clock;
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    CKLTimer timer;
    timer.StartTimer(&countCall, &first, 1000, 100);
    clock->awaitWaiters(1);
    // Starting again without stopping replaces the first setting.
    timer.StartTimer(&countCall, &second, 50, 10);
    clock->awaitWaiters(1);
    // 60 ms is past the new time-out of 50 but far from the first one of 1000, so `first` must
    // stay 0.
    clock->advance(60ms);
    ASSERT_TRUE(eventually([&] { return second.load() == 1; }));
    timer.StartTimer(&countCall, &first, 1000, 100);
    clock->awaitWaiters(1);
    timer.StopTimer();
    EXPECT_TRUE(timer.IsStopTimer());
    EXPECT_EQ(first, 0);
    expectRaise<EKLInvalidParamException>([&] { timer.StartTimer(&countCall, &first, 0, 10); });
    expectRaise<EKLNullObjectException>([&] { timer.StartTimer(nullptr, &first, 10, 10); });
}

TEST(KLStopWatch, CountsDownInWholeMilliseconds)
{
    platform::ScopedVirtualClock clock;
    CKLStopWatch watch(500);
    watch.Start();
    clock->advance(200ms);
    // Stop takes the elapsed 200 ms off the time-out, which leaves 300.
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 200);
    EXPECT_FALSE(watch.IsTimeout());
    clock->advance(400ms);
    // The elapsed time counts from the previous Stop, so it is 400 and not 600. It exceeds the 300
    // left, and the rest stops at 0 instead of going negative.
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 400);
    EXPECT_TRUE(watch.IsTimeout());
    EXPECT_EQ(watch.GetTimeout(), 0);
    watch.SetTimeout(1000);
    // 300.9 ms is cut to 300, not rounded up.
    clock->advance(300900us);
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 300);
    CKLStopWatch unstarted(100);
    // Without a Start nothing is measured and the time-out stays whole.
    unstarted.Stop();
    EXPECT_EQ(unstarted.GetElapsedTime(), 0);
    EXPECT_EQ(unstarted.GetTimeout(), 100);
}
