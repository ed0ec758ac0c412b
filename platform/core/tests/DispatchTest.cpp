// Dispatch queues, delayed work on the clock, the semaphore and once.
#include <platform/core/Dispatch.h>

#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace platform {
namespace {

TEST(DispatchTest, SerialQueueRunsInOrderOneAtATimeOffTheCallingThread)
{
    auto queue = DispatchQueue::createSerial("serial");
    EXPECT_EQ(queue->label(), "serial");
    std::vector<int> order;
    std::atomic<int> running { 0 };
    // These plain flags and the vector need no lock: the items run one after another, and the
    // caller reads the results only after drain().
    bool overlapped = false;
    bool onCaller = false;
    auto caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i) {
        queue->async([&, i] {
            // fetch_add gives the count before the increment, so anything but 0 means that another
            // item is between its own increment and decrement.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            onCaller |= std::this_thread::get_id() == caller;
            EXPECT_TRUE(queue->isCurrent());
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue->drain();
    EXPECT_FALSE(queue->isCurrent());
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);
}

TEST(DispatchTest, ConcurrentQueueRunsItemsAtTheSameTime)
{
    auto queue = DispatchQueue::createConcurrent("wide", 3);
    // Each item waits for the other two; this only ends if all three run at once.
    std::latch together(3);
    for (int i = 0; i < 3; ++i)
        queue->async([&] { together.arrive_and_wait(); });
    // The items hold the latch by reference, and it is destroyed before the queue because it was
    // declared later. Draining here makes sure that no item still uses it.
    queue->drain();
}

TEST(DispatchTest, SyncRunsOnTheQueueAndPassesExceptionsBack)
{
    auto queue = DispatchQueue::createSerial("sync");
    std::thread::id ranOn;
    queue->sync([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, std::this_thread::get_id());

    // The exception is thrown on the queue's thread but has to surface in the thread that called
    // sync().
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("inside"); }), std::runtime_error);

    // Sync onto the queue from its own work runs at once instead of deadlocking.
    bool inner = false;
    queue->sync([&] { queue->sync([&] { inner = true; }); });
    EXPECT_TRUE(inner);
}

TEST(DispatchTest, DestroyedQueueFirstRunsTheSubmittedWork)
{
    // Declared outside the block so that it outlives the queue, whose destruction still has to run
    // whatever items are waiting.
    std::atomic<int> ran { 0 };
    {
        auto queue = DispatchQueue::createConcurrent("closing", 2);
        for (int i = 0; i < 20; ++i)
            queue->async([&] { ++ran; });
    }
    EXPECT_EQ(ran, 20);
}

TEST(DispatchTest, QueueWhoseLastOwnerIsItsOwnWorkEndsCleanly)
{
    std::promise<void> done;
    {
        auto queue = DispatchQueue::createSerial("self");
        // The work owns a reference to its own queue. If the outer one is already gone, reset()
        // destroys the queue from inside its own work, where waiting for that work to finish would
        // deadlock. The lambda is mutable because it changes its captured pointer.
        queue->async([queue, &done]() mutable {
            queue.reset();
            done.set_value();
        });
    }
    done.get_future().wait();
}

TEST(DispatchTest, MainQueueWorkRunsWhenTheMainLoopIsPumped)
{
    auto main = DispatchQueue::main();
    EXPECT_TRUE(main->isMain());
    EXPECT_TRUE(main->isCurrent());
    std::vector<std::string> events;
    std::thread([&] {
        EXPECT_FALSE(main->isCurrent());
        // From another thread async() only queues the work. After the join the list is therefore
        // still empty, until this thread pumps the main loop.
        main->async([&] { events.push_back("async"); });
    }).join();
    EXPECT_TRUE(events.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string> { "async" }));

    // Sync from a worker waits until the main loop ran it.
    auto worker = std::async(std::launch::async, [&] { main->sync([&] { events.push_back("sync"); }); });
    // The hour is just an upper limit, as the loop returns once the condition holds. Waiting in
    // worker.get() first would deadlock, because the worker needs this thread to run its item.
    RunLoop::main().runUntil([&] { return events.size() == 2; }, 1h);
    worker.get();
    EXPECT_EQ(events.back(), "sync");
}

TEST(DispatchTest, AfterOnTheMainQueueFiresWhenTheMainThreadAdvances)
{
    ScopedVirtualClock clock;
    RunLoop::main();
    int fired = 0;
    DispatchQueue::main()->after(2s, [&] { ++fired; });
    clock->advance(1999ms);
    EXPECT_EQ(fired, 0);
    // 1999 ms + 1 ms makes up the 2 s delay. The work runs inside advance(), on this thread, so
    // the plain counter can be read right after it.
    clock->advance(1ms);
    EXPECT_EQ(fired, 1);
}

TEST(DispatchTest, AfterOnABackgroundQueueWaitsForTheClock)
{
    ScopedVirtualClock clock;
    auto queue = DispatchQueue::createSerial("later");
    std::promise<Clock::TimePoint> ran;
    auto start = clock->now();
    queue->after(2s, [&] { ran.set_value(Clock::current().now()); });

    // The delayed work must be waiting on the clock before time moves, or the count checked below
    // could be 0 for the wrong reason.
    clock->awaitWaiters(1);
    clock->advance(1999ms);
    // Still blocked: the delay has not passed, so nothing was released.
    EXPECT_EQ(clock->waiterCount(), 1u);
    clock->advance(1ms);
    // get() blocks until the work has run on the queue's thread. The time it recorded shows that
    // it ran at exactly 2 s.
    EXPECT_EQ(ran.get_future().get() - start, 2s);
}

TEST(DispatchTest, SemaphoreCountsAndTimesOutOnTheClock)
{
    ScopedVirtualClock clock;
    // Two units: wait() takes the first and waitFor(0s) the second. The third attempt finds none
    // and must fail at once, since nothing signals or advances the clock.
    DispatchSemaphore semaphore(2);
    semaphore.wait();
    EXPECT_TRUE(semaphore.waitFor(0s));
    EXPECT_FALSE(semaphore.waitFor(0s));

    auto timedOut = std::async(std::launch::async, [&] { return semaphore.waitFor(5s); });
    // The time-out counts from when the task starts waiting, so advancing before that would leave
    // it blocked for good.
    clock->awaitWaiters(1);
    clock->advance(5s);
    EXPECT_FALSE(timedOut.get());

    auto signalled = std::async(std::launch::async, [&] { return semaphore.waitFor(5s); });
    clock->awaitWaiters(1);
    // Time stands still here, so only the signal can end this wait, and the result must be true.
    semaphore.signal();
    EXPECT_TRUE(signalled.get());

    auto blocking = std::async(std::launch::async, [&] { semaphore.wait(); });
    // No need to wait for the task to block: a signal that comes first is counted and lets the
    // later wait() through.
    semaphore.signal();
    blocking.get();
}

TEST(DispatchTest, OnceRunsOnceAcrossThreads)
{
    DispatchOnce once;
    std::atomic<int> calls { 0 };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { once([&] { ++calls; }); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(calls, 1);

    DispatchOnce retried;
    // A call that throws does not use up the once: the exception reaches the caller, and the next
    // call still runs its function.
    EXPECT_THROW(retried([] { throw std::runtime_error("first"); }), std::runtime_error);
    int second = 0;
    retried([&] { ++second; });
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace platform
