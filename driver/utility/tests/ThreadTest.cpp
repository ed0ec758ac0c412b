// Condition slots, timed waits and lock polling on the virtual clock, and worker threads.
#include <driver/utility/STThreadLocker.h>
#include <driver/utility/XThread.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(CThreadTest, KeptSignalIsConsumedByTheNextWait)
{
    CThread thread(2);
    ASSERT_EQ(thread.InitCheck(), kDriverNoErr);
    thread.Lock();
    thread.SignalOnly(0);
    EXPECT_EQ(thread.WaitOnly(0, 0), kDriverNoErr) << "returns at once";
    thread.Unlock();

    platform::ScopedVirtualClock clock;
    std::atomic<DriverStatus> second{1};
    std::thread waiter([&] {
        thread.Lock();
        second = thread.WaitOnly(0, 50);
        thread.Unlock();
    });
    clock->awaitWaiters(1);
    EXPECT_EQ(second.load(), 1) << "the signal was consumed: the second wait blocks";
    clock->advance(49ms);
    EXPECT_EQ(second.load(), 1);
    clock->advance(1ms);
    waiter.join();
    EXPECT_EQ(second.load(), kDriverThreadErr) << "timed out after 50 ms";
}

TEST(CThreadTest, CancelWakesAndSticks)
{
    platform::ScopedVirtualClock clock;
    CThread thread(1);
    std::atomic<DriverStatus> woken{1};
    std::thread waiter([&] {
        thread.Lock();
        woken = thread.WaitOnly(0, 10000);
        thread.Unlock();
    });
    clock->awaitWaiters(1);
    thread.Lock();
    thread.CancelOnly(0);
    thread.Unlock();
    waiter.join();
    EXPECT_EQ(woken.load(), kDriverCancelErr);
    thread.Lock();
    EXPECT_EQ(thread.WaitOnly(0, 5), kDriverCancelErr) << "every later wait";
    thread.ClearStateOnly(0);
    thread.SignalOnly(0);
    EXPECT_EQ(thread.WaitOnly(0, 5), kDriverNoErr) << "cleared, the slot works again";
    EXPECT_EQ(thread.WaitOnly(7, 5), kDriverCancelErr) << "a slot out of range";
    thread.Unlock();

    CThread none(0);
    EXPECT_EQ(none.InitCheck(), kDriverNoErr);
    none.Lock();
    EXPECT_EQ(none.WaitOnly(0, 1), kDriverCancelErr);
    none.Unlock();
}

TEST(CThreadTest, TryLockPollsUntilTheTimeOut)
{
    platform::ScopedVirtualClock clock;
    CThreadMutex shared;
    CThread owner(0, &shared), other(0, &shared);
    owner.Lock();
    std::thread([&] {
        EXPECT_EQ(other.TryLock(), kDriverThreadErr);
        EXPECT_EQ(other.TryLock(0, 10), kDriverThreadErr) << "no time-out: at once";
    }).join();
    std::atomic<DriverStatus> result{1};
    std::thread poller([&] { result = other.TryLock(100, 10); });
    for (int i = 0; i < 10; ++i) {
        clock->awaitWaiters(1);
        clock->advance(10ms);
    }
    clock->awaitWaiters(1);
    EXPECT_EQ(result.load(), 1);
    clock->advance(10ms);
    poller.join();
    EXPECT_EQ(result.load(), kDriverThreadErr) << "past 100 ms";

    std::thread second([&] {
        result = other.TryLock(100, 10);
        if (result == kDriverNoErr)
            other.Unlock();
    });
    clock->awaitWaiters(1);
    owner.Unlock();
    clock->advance(10ms);
    second.join();
    EXPECT_EQ(result.load(), kDriverNoErr) << "as soon as the mutex is free";
}

namespace {

void* silentWorker(void*)
{
    return nullptr;
}

void* worker(void* argument)
{
    auto* thread = static_cast<XThread*>(argument);
    thread->SetRunState(XThread::kRunning);
    thread->WaitForCloseRequest(0);
    thread->SetRunState(XThread::kFinished);
    return nullptr;
}

} // namespace

TEST(XThreadTest, OpenWaitsForTheWorkerAndCloseJoins)
{
    XThread thread(1);
    ASSERT_EQ(thread.Open(&worker), kDriverNoErr);
    EXPECT_EQ(thread.GetRunState(), XThread::kRunning) << "Open returned only after the worker started";
    EXPECT_TRUE(thread.IsOpened());
    {
        STThreadLocker lock(&thread);
        std::thread([&] { EXPECT_EQ(thread.TryLock(), kDriverThreadErr) << "held by the locker"; }).join();
    }
    EXPECT_EQ(thread.Close(), kDriverNoErr);
    EXPECT_FALSE(thread.IsOpened());
    EXPECT_EQ(thread.GetRunState(), XThread::kNotStarted);
    EXPECT_EQ(thread.Close(), kDriverNoErr) << "closing again does nothing";
    ASSERT_EQ(thread.Open(&worker), kDriverNoErr) << "it can be opened again";
    thread.Close();
}

// A worker that fails before it ever announces itself must not leave Open waiting for ever.
TEST(XThreadTest, WorkerThatEndsWithoutAnnouncingItselfCountsAsFinished)
{
    XThread thread(1);
    int unused = 0;
    ASSERT_EQ(thread.Open(&silentWorker, &unused), kDriverNoErr);
    EXPECT_EQ(thread.GetRunState(), XThread::kFinished);
    EXPECT_EQ(thread.Close(), kDriverNoErr);
    ASSERT_EQ(thread.Open(&worker), kDriverNoErr) << "and it can be opened again";
    EXPECT_EQ(thread.GetRunState(), XThread::kRunning);
    thread.Close();
}
