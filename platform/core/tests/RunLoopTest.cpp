// The run loop: posted calls, timers and notifiers in their order, on the virtual clock.
#include <platform/core/RunLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace platform {
namespace {

// A run loop running on a thread of its own until the object goes.
class LoopThread {
public:
    // RunLoop::current() has to be called on the new thread, because it gives the loop of the
    // calling thread. The promise hands that loop back, and get() blocks until it has, so loop()
    // is usable as soon as the constructor returns.
    LoopThread()
    {
        std::promise<std::shared_ptr<RunLoop>> started;
        m_thread = std::thread([&started] {
            auto& loop = RunLoop::current();
            started.set_value(loop.shared());
            loop.run();
        });
        m_loop = started.get_future().get();
    }
    // stop() has to come before join(): the thread ends when run() returns, and joining first
    // would wait for ever. The shared pointer keeps the loop alive for the call.
    ~LoopThread()
    {
        m_loop->stop();
        m_thread.join();
    }
    RunLoop& loop() { return *m_loop; }

private:
    std::thread m_thread;
    std::shared_ptr<RunLoop> m_loop;
};

// A non-blocking pipe that closes its ends with the object; -1 marks an end that is not open.
// Non-blocking matters because the callbacks below read until the pipe is empty, and a blocking
// read would hang there.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    // Leaves -1 behind, so closing early in a test and again in the destructor cannot hit a
    // descriptor number that has since been reused.
    void closeRead()
    {
        if (read >= 0)
            ::close(std::exchange(read, -1));
    }
    void closeWrite()
    {
        if (write >= 0)
            ::close(std::exchange(write, -1));
    }
};

// The tests run on the loop of the test thread, which outlives each fixture object, so whatever
// one test leaves in it reaches the next. Time is virtual and moves when a test advances
// `m_clock`.
class RunLoopTest : public ::testing::Test {
protected:
    // Calls that earlier tests left posted to this thread's loop are not this test's business.
    void SetUp() override { m_loop.runUntilIdle(); }
    // Runs leftover calls while the members they refer to still exist. A test that arms a timer on
    // `m_loop` must let it fire or cancel it, or the count here fails.
    void TearDown() override
    {
        // Nothing a test armed may leak into the next one on this thread's loop.
        m_loop.runUntilIdle();
        EXPECT_EQ(m_loop.timerCount(), 0u);
    }

    // Declared first, hence in place before the loop is looked up and removed after the other
    // members are gone.
    ScopedVirtualClock m_clock;
    RunLoop& m_loop = RunLoop::current();
    std::vector<std::string> m_events;
};

TEST_F(RunLoopTest, PostedCallsRunInPostingOrderOnThePass)
{
    m_loop.post([&] { m_events.push_back("a"); });
    m_loop.post([&] {
        m_events.push_back("b");
        // Posted while the pass runs: waits for the next pass.
        m_loop.post([&] { m_events.push_back("d"); });
    });
    m_loop.post([&] { m_events.push_back("c"); });
    EXPECT_TRUE(m_events.empty());

    // A pass runs what was queued when it began and returns how many calls that was: a, b and c
    // make 3. The call posted by b is left for the next pass, so a call that keeps reposting
    // itself cannot hold up timers and notifiers.
    EXPECT_EQ(m_loop.pumpOnce(RunLoop::WaitMode::PollForEvents), 3u);
    EXPECT_EQ(m_events, (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_EQ(m_loop.runUntilIdle(), 1u);
    EXPECT_EQ(m_events.back(), "d");
    EXPECT_EQ(m_loop.pumpOnce(RunLoop::WaitMode::PollForEvents), 0u);
}

TEST_F(RunLoopTest, CallAfterOneThatThrowsStaysQueued)
{
    m_loop.post([] { throw std::runtime_error("posted call failed"); });
    m_loop.post([&] { m_events.push_back("after"); });
    // The exception leaves pumpOnce() and ends the pass. The throwing call is already off the
    // queue by then, or runUntilIdle() below would throw again; the call after it has not been
    // touched.
    EXPECT_THROW(m_loop.pumpOnce(RunLoop::WaitMode::PollForEvents), std::runtime_error);
    EXPECT_TRUE(m_events.empty());
    m_loop.runUntilIdle();
    EXPECT_EQ(m_events, (std::vector<std::string> { "after" }));
}

TEST_F(RunLoopTest, TimersFireInDeadlineOrderTiesInArmingOrder)
{
    struct Case {
        const char* name;
        Clock::Duration delay;
    };
    const Case cases[] = { { "300", 300ms }, { "100a", 100ms }, { "200", 200ms }, { "100b", 100ms }, { "0", 0ms } };
    // The name is copied into the callback, since `c` is gone by the time the timer fires.
    for (auto& c : cases)
        m_loop.addSingleShotTimer(c.delay, [&, name = c.name] { m_events.push_back(name); });

    // Time has not moved yet, so just the timer with no delay is due.
    m_loop.runUntilIdle();
    EXPECT_EQ(m_events, (std::vector<std::string> { "0" }));
    // No pass is asked for after this, so advance() itself has to run the due timers of this
    // thread's loop before it returns. "100a" was armed before "100b" and fires first.
    m_clock->advance(1s);
    EXPECT_EQ(m_events, (std::vector<std::string> { "0", "100a", "100b", "200", "300" }));
}

TEST_F(RunLoopTest, OnePassRunsPostedCallsThenDueTimersThenNotifiers)
{
    Pipe pipe;
    ASSERT_EQ(::write(pipe.write, "x", 1), 1);
    // Notifier, timer and call are set up in the reverse of the order they are expected in, so the
    // result cannot come from the order of registration.
    auto notifier = m_loop.addNotifier(pipe.read, RunLoop::Readable, [&](RunLoop::Events) {
        m_events.push_back("fd");
        char byte;
        while (::read(pipe.read, &byte, 1) > 0) {
        }
    });
    m_loop.addSingleShotTimer(0ms, [&] { m_events.push_back("timer"); });
    m_loop.post([&] { m_events.push_back("posted"); });

    // The count covers the three kinds together: one call, one timer, one notifier.
    EXPECT_EQ(m_loop.pumpOnce(), 3u);
    EXPECT_EQ(m_events, (std::vector<std::string> { "posted", "timer", "fd" }));
    notifier.cancel();
}

TEST_F(RunLoopTest, RepeatingTimerRearmsFromItsDeadline)
{
    auto start = m_clock->now();
    std::vector<Clock::Duration> firedAt;
    // Declared before it is assigned so that the callback can capture it by reference and cancel
    // its own timer.
    TimerHandle timer;
    timer = m_loop.addRepeatingTimer(1s, [&] {
        firedAt.push_back(Clock::current().now() - start);
        if (firedAt.size() == 3)
            timer.cancel();
    });
    m_clock->advance(999ms);
    EXPECT_TRUE(firedAt.empty());
    // Ends at 10.999 s, yet the callback sees 1 s, 2 s and 3 s: the clock stops at each deadline
    // on the way instead of jumping to the end. The cancel in the third call prevents the tick at
    // 4 s.
    m_clock->advance(10s);
    EXPECT_EQ(firedAt, (std::vector<Clock::Duration> { 1s, 2s, 3s }));
    EXPECT_FALSE(timer.isActive());
}

// The callback runs on the other thread, so `firedAt` is guarded by the mutex. Before each advance
// the test waits until the loop is waiting on the clock; otherwise time could move before the loop
// had worked out its next deadline.
TEST_F(RunLoopTest, RepeatingTimerOnABusyLoopSkipsMissedTicksButKeepsItsPhase)
{
    LoopThread thread;
    auto start = m_clock->now();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Clock::Duration> firedAt;
    auto timer = thread.loop().addRepeatingTimer(1s, [&] {
        std::lock_guard lock(mutex);
        firedAt.push_back(Clock::current().now() - start);
        changed.notify_all();
    });
    // Blocks in real time until the other thread has recorded `count` fires. Testing the size
    // under the lock means a notification sent before the wait began is not missed.
    auto awaitFires = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return firedAt.size() >= count; });
    };

    // The other loop sees time jump by 3.5 s at once: one fire, not three.
    m_clock->awaitWaiters(1);
    m_clock->advance(3500ms);
    awaitFires(1);
    // Its next deadline is 4 s (on the 1 s grid), not 4.5 s.
    m_clock->awaitWaiters(1);
    m_clock->advance(500ms);
    awaitFires(2);
    // Cancelled before the mutex and the vector go, because `thread` was declared first and its
    // loop therefore outlives them.
    timer.cancel();
    std::lock_guard lock(mutex);
    EXPECT_EQ(firedAt, (std::vector<Clock::Duration> { 3500ms, 4s }));
}

// A repeating timer whose callback waits in the loop (for a window to be drawn) must not fire again
// inside that wait: the nested tick would act on a state the outer callback has not finished with.
TEST_F(RunLoopTest, RepeatingTimerNeverFiresInsideItsOwnNestedRun)
{
    auto start = m_clock->now();
    int depth = 0, deepest = 0;
    std::size_t armedDuringTheWait = 0;
    // The first tick, at 1 s, arms a timer for 3.5 s and waits for it in a nested run. The advance
    // is posted, not called directly, so that time passes inside that run. The ticks due at 2 s
    // and 3 s are dropped, and after one more second, at 4.5 s, the tick of 4 s has fired.
    auto timer = m_loop.addRepeatingTimer(1s, [&] {
        deepest = std::max(deepest, ++depth);
        m_events.push_back("tick " + std::to_string((Clock::current().now() - start) / 1ms));
        if (m_events.size() == 1) {
            // 2.5 s pass while the callback waits; the ticks at 2 s and 3 s fall inside it.
            bool waited = false;
            auto wait = m_loop.addSingleShotTimer(2500ms, [&] { waited = true; });
            m_loop.post([&] { m_clock->advance(2500ms); });
            // The hour is virtual time too and is not reached; it just bounds the wait.
            EXPECT_TRUE(m_loop.runUntil([&] { return waited; }, 1h));
            // By now the one-shot timer has fired, so the one left in the count is the repeating
            // timer whose callback is still running.
            armedDuringTheWait = m_loop.timerCount();
        }
        --depth;
    });
    m_clock->advance(1s);
    EXPECT_EQ(m_events, (std::vector<std::string> { "tick 1000" }));
    EXPECT_EQ(armedDuringTheWait, 1u) << "the waiting timer still counts as armed";
    // The missed ticks are skipped; the timer keeps its phase.
    m_clock->advance(1s);
    EXPECT_EQ(m_events, (std::vector<std::string> { "tick 1000", "tick 4000" }));
    EXPECT_EQ(deepest, 1);
    timer.cancel();
}

// Cancelled while its callback waits in the loop, a repeating timer is not put back afterwards.
TEST_F(RunLoopTest, RepeatingTimerCancelledDuringItsNestedRunStaysCancelled)
{
    int fired = 0;
    TimerHandle timer;
    timer = m_loop.addRepeatingTimer(1s, [&] {
        ++fired;
        // The cancel runs inside the runUntilIdle() below, while the callback is still on the
        // stack. The loop must look at the handle again before arming the next tick; otherwise the
        // 5 s would bring five fires.
        m_loop.post([&] { timer.cancel(); });
        m_loop.runUntilIdle();
    });
    m_clock->advance(5s);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(RunLoopTest, CancelledTimerNeverFiresAndReleasesItsCallback)
{
    auto captured = std::make_shared<int>(7);
    auto timer = m_loop.addSingleShotTimer(1s, [&, captured] { m_events.push_back("fired"); });
    EXPECT_TRUE(timer.isActive());
    // Two owners: the local variable and the one copy captured by the stored callback.
    EXPECT_EQ(captured.use_count(), 2);

    timer.cancel();
    EXPECT_FALSE(timer.isActive());
    // The callback is destroyed by cancel() itself, not when the deadline would have come, so what
    // it captured is released at once.
    EXPECT_EQ(captured.use_count(), 1);
    m_clock->advance(2s);
    EXPECT_TRUE(m_events.empty());
    timer.cancel(); // A second cancel is harmless.

    // A one-shot timer that has fired makes its handle inactive as well, without a cancel.
    auto fired = m_loop.addSingleShotTimer(1s, [&] { m_events.push_back("fired"); });
    m_clock->advance(1s);
    EXPECT_FALSE(fired.isActive());
    EXPECT_EQ(m_events, (std::vector<std::string> { "fired" }));
}

TEST_F(RunLoopTest, PostFromAnotherThreadWakesTheBlockedLoop)
{
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            m_loop.post([&, i] { m_events.push_back(std::to_string(i)); });
        // Posted last, so the three calls before it have run when the loop stops. The calls run on
        // the loop's thread, hence `m_events` needs no lock.
        m_loop.post([&] { m_loop.stop(); });
    });
    m_loop.run();
    poster.join();
    EXPECT_EQ(m_events, (std::vector<std::string> { "0", "1", "2" }));
}

TEST_F(RunLoopTest, StopFromAnotherThreadEndsRun)
{
    LoopThread thread;
    std::promise<void> ran;
    thread.loop().post([&] { ran.set_value(); });
    // Makes sure the loop is running and has used up its one call before it is told to stop.
    ran.get_future().wait();
    // ~LoopThread stops and joins; a loop that did not wake would hang here.
}

TEST_F(RunLoopTest, TimerArmedFromAnotherThreadWakesTheLoopToWaitForIt)
{
    LoopThread thread;
    std::promise<Clock::Duration> fired;
    auto start = m_clock->now();
    thread.loop().addSingleShotTimer(2s, [&] { fired.set_value(Clock::current().now() - start); });
    // Returns once the other loop is waiting on the clock for the new deadline, so the advance
    // below cannot come too early.
    m_clock->awaitWaiters(1);
    m_clock->advance(2s);
    EXPECT_EQ(fired.get_future().get(), 2s);
}

TEST_F(RunLoopTest, RunUntilEndsWhenTheConditionHoldsOrTheTimeOutPasses)
{
    bool done = false;
    std::thread poster([&] { m_loop.post([&] { done = true; }); });
    EXPECT_TRUE(m_loop.runUntil([&] { return done; }, 1s));
    poster.join();

    // On another thread the loop waits for the clock, not for real time.
    std::promise<std::shared_ptr<RunLoop>> started;
    auto result = std::async(std::launch::async, [&] {
        started.set_value(RunLoop::current().shared());
        return RunLoop::current().runUntil([] { return false; }, 5s);
    });
    started.get_future().wait();
    m_clock->awaitWaiters(1);
    m_clock->advance(4999ms);
    // One millisecond before the time-out the loop must still be waiting. The last millisecond
    // makes the full 5 s, and runUntil() returns false because its condition never held.
    EXPECT_EQ(m_clock->waiterCount(), 1u);
    m_clock->advance(1ms);
    EXPECT_FALSE(result.get());
}

TEST_F(RunLoopTest, CallbacksMayRunTheLoopNested)
{
    m_loop.post([&] {
        m_events.push_back("outer");
        m_loop.post([&] { m_events.push_back("inner"); });
        // The nested run makes passes of its own, so the call posted just above runs here, before
        // "outer done", although the outer pass has not ended.
        m_loop.runUntil([&] { return m_events.size() == 2; }, 1s);
        m_events.push_back("outer done");
    });
    m_loop.runUntilIdle();
    EXPECT_EQ(m_events, (std::vector<std::string> { "outer", "inner", "outer done" }));
}

TEST_F(RunLoopTest, NotifierReportsReadableWritableAndHangUp)
{
    Pipe pipe;
    std::vector<RunLoop::Events> seen;
    std::string data;
    NotifierHandle reader = m_loop.addNotifier(pipe.read, RunLoop::Readable, [&](RunLoop::Events events) {
        seen.push_back(events);
        char buffer[16];
        ssize_t n;
        while ((n = ::read(pipe.read, buffer, sizeof buffer)) > 0)
            data.append(buffer, n);
        // Zero means the write end is closed, while an empty pipe gives -1 and leaves the notifier
        // in place. Without the cancel the closed pipe would be reported again on each pass.
        if (n == 0)
            reader.cancel();
    });
    EXPECT_EQ(m_loop.runUntilIdle(), 0u);

    bool writable = false;
    auto writer = m_loop.addNotifier(pipe.write, RunLoop::Writable, [&](RunLoop::Events events) {
        writable = events & RunLoop::Writable;
        ASSERT_EQ(::write(pipe.write, "hello", 5), 5);
    });
    m_loop.pumpOnce();
    // An empty pipe stays writable, so this notifier would fire on each further pass and write
    // "hello" again.
    writer.cancel();
    EXPECT_TRUE(writable);

    // The bytes were written after the previous pass had polled, so the reader hears of them in
    // this one.
    m_loop.pumpOnce();
    EXPECT_EQ(data, "hello");
    pipe.closeWrite();
    m_loop.pumpOnce();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], RunLoop::Readable);
    EXPECT_TRUE(seen[1] & RunLoop::Error); // Hang-up: the writer is gone.
    EXPECT_FALSE(reader.isActive());
}

TEST_F(RunLoopTest, NotifierOnAClosedDescriptorIsCancelledInsteadOfSpinning)
{
    Pipe pipe;
    int reports = 0;
    RunLoop::Events last = 0;
    auto notifier = m_loop.addNotifier(pipe.read, RunLoop::Readable, [&](RunLoop::Events events) {
        ++reports;
        last = events;
    });
    // Closed while the notifier still watches it. poll() reports such a descriptor on each call
    // without waiting, so a loop that kept it would never become idle: it passes on Error once and
    // drops the notifier.
    pipe.closeRead();
    m_loop.runUntilIdle();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(last, RunLoop::Error);
    EXPECT_FALSE(notifier.isActive());
}

// A second loop joined to the passes, as the windowed back end joins its toolkit's loop.
class PipePollSource final : public RunLoopPollSource {
public:
    // The descriptor is borrowed: the pipe in the test owns and closes it.
    explicit PipePollSource(int fd) : m_fd(fd) { }
    // Adds its descriptor to those the loop will poll. The time-out is changed just when something
    // is ready already; otherwise the loop's own value stands, so its timers still come on time.
    void prepare(std::vector<Descriptor>& fds, int& timeoutMs) override
    {
        ++prepared;
        fds.push_back({ m_fd, POLLIN, 0 });
        if (readyNow)
            timeoutMs = 0;
    }
    // The return value is added to the count of the pass. The descriptors are copied so that the
    // test can look at them after the call.
    std::size_t dispatch(std::span<const Descriptor> fds) override
    {
        seen.assign(fds.begin(), fds.end());
        return readyNow || (fds.size() == 1 && (fds[0].revents & POLLIN)) ? 1 : 0;
    }

    int prepared = 0;
    bool readyNow = false;
    std::vector<Descriptor> seen;

private:
    int m_fd;
};

TEST_F(RunLoopTest, PollSourceWaitsInTheSamePollAsTheLoop)
{
    Pipe pipe;
    auto source = std::make_shared<PipePollSource>(pipe.read);
    m_loop.setPollSource(source);
    EXPECT_EQ(m_loop.runUntilIdle(), 0u);
    ASSERT_EQ(source->seen.size(), 1u);
    EXPECT_EQ(source->seen[0].revents, 0);

    // Its descriptor wakes a loop that waits for events and nothing else.
    ASSERT_EQ(::write(pipe.write, "x", 1), 1);
    EXPECT_EQ(m_loop.pumpOnce(), 1u);
    EXPECT_TRUE(source->seen[0].revents & POLLIN);
    char byte;
    // Takes the byte out again, so the pass below owes its result to `readyNow` and not to the
    // pipe.
    ASSERT_EQ(::read(pipe.read, &byte, 1), 1);

    // A source with something ready now keeps the pass from blocking.
    source->readyNow = true;
    EXPECT_EQ(m_loop.pumpOnce(), 1u);
    source->readyNow = false;

    // The loop goes on after this test while the pipe does not, so the source has to be taken out
    // before the descriptor is closed.
    m_loop.setPollSource(nullptr);
    int before = source->prepared;
    m_loop.runUntilIdle();
    EXPECT_EQ(source->prepared, before);
}

TEST_F(RunLoopTest, HandlesOutliveTheirLoop)
{
    TimerHandle timer;
    NotifierHandle notifier;
    auto captured = std::make_shared<int>(1);
    // The loop belongs to the thread and goes with it. Neither callback gets to run; both are
    // destroyed with the loop, which the use count of 1 shows, and the handles left behind report
    // inactive and can still be cancelled.
    std::thread([&] {
        auto& loop = RunLoop::current();
        timer = loop.addSingleShotTimer(1s, [captured] { });
        notifier = loop.addNotifier(0, RunLoop::Readable, [captured](RunLoop::Events) { });
    }).join();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(notifier.isActive());
    EXPECT_EQ(captured.use_count(), 1);
    timer.cancel();
    notifier.cancel();
}

TEST(RunLoopMainTest, MainIsTheFirstAskingThreadUnlessSet)
{
    // Held, because setMain() lets go of the loop it replaces.
    auto held = RunLoop::main().shared();
    auto& main = *held;
    EXPECT_EQ(&main, &RunLoop::main());
    std::thread([&] {
        EXPECT_EQ(&RunLoop::main(), &main);
        EXPECT_FALSE(main.isCurrent());
        // Must be asked before current(), which makes the loop for this thread.
        EXPECT_EQ(RunLoop::currentIfExists(), nullptr);
        auto& other = RunLoop::current();
        RunLoop::setMain(other);
        EXPECT_EQ(&RunLoop::main(), &other);
        // Put back before the thread ends, because the other loop goes with it and the main loop
        // is shared by the whole process.
        RunLoop::setMain(main);
    }).join();
    EXPECT_EQ(&RunLoop::main(), &main);
}

} // namespace
} // namespace platform
