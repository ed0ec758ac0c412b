// Dispatch queues on the main run loop and on worker threads, the semaphore and the delayed-work thread.
#include <platform/core/Dispatch.h>

#include <platform/core/RunLoop.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <future>
#include <thread>
#include <vector>

namespace platform {

// Runs submitted work on the main run loop or on worker threads that belong to a queue. For a
// worker queue, async() appends to the shared State under its mutex and workerLoop() takes items
// from the front; the main queue posts to RunLoop::main() instead. sync() is built on async(), and
// delayed work waits as a timer that submits it when due. Workers hold State by shared pointer, so
// it can outlive the DispatchQueue object.
struct DispatchQueue::State {
    std::string label;
    bool isMain = false;
    // Upper limit on worker threads. With 1, a single worker takes items from the front, which
    // keeps them in order and never overlapping.
    unsigned width = 1;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> work;
    std::vector<std::thread> threads;
    unsigned idleWorkers = 0;
    // submitted and finished only grow; drain() compares them to learn how far the queue has come.
    std::uint64_t submitted = 0;
    std::uint64_t finished = 0;
    bool closing = false;
};

namespace {

// The queue whose work the calling thread is running.
thread_local const DispatchQueue::State* t_runningQueue = nullptr;

void workerLoop(const std::shared_ptr<DispatchQueue::State>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        ++state->idleWorkers;
        state->changed.wait(lock, [&] { return !state->work.empty() || state->closing; });
        --state->idleWorkers;
        // No work after the wait means the queue is closing. Items still queued at that point are
        // run first, so closing drops nothing.
        if (state->work.empty())
            return;
        auto item = std::move(state->work.front());
        state->work.pop_front();
        // The item runs without the mutex, so it can submit more work to this same queue without
        // deadlocking.
        lock.unlock();
        t_runningQueue = state.get();
        item();
        t_runningQueue = nullptr;
        // The item's captures die before the queue counts it as finished, so drain() sees them gone.
        item = nullptr;
        lock.lock();
        ++state->finished;
        // Wakes drain() callers as well as workers, since both wait on this condition.
        state->changed.notify_all();
    }
}

// Delayed work of the background queues waits as timers on a run loop of its own thread, so that it
// reads the clock the way every other timer does.
class DelayThread {
public:
    static DelayThread& instance()
    {
        static DelayThread thread;
        return thread;
    }

    RunLoop& loop() { return *m_loop; }

    ~DelayThread()
    {
        // The loop is stopped first because join() waits for loop.run() to return on that thread.
        m_loop->stop();
        m_thread.join();
    }

private:
    DelayThread()
    {
        std::promise<std::shared_ptr<RunLoop>> started;
        auto future = started.get_future();
        m_thread = std::thread([&started] {
            auto& loop = RunLoop::current();
            // The run loop belongs to the new thread, so only that thread can fetch it. The
            // constructor blocks until it arrives, which means m_loop is set before anyone can
            // call loop().
            started.set_value(loop.shared());
            loop.run();
        });
        m_loop = future.get();
    }

    std::thread m_thread;
    std::shared_ptr<RunLoop> m_loop;
};

} // namespace

DispatchQueue::DispatchQueue(std::shared_ptr<State> state) : m_state(std::move(state)) { }

DispatchQueue::~DispatchQueue()
{
    if (m_state->isMain)
        return;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
        // Taking the threads out under the lock lets the joins below happen without it; the
        // workers need the mutex to finish.
        threads.swap(m_state->threads);
    }
    m_state->changed.notify_all();
    for (auto& thread : threads) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // The last owner was this queue's own work; the worker ends by itself.
        else
            thread.join();
    }
}

std::shared_ptr<DispatchQueue> DispatchQueue::main()
{
    static const std::shared_ptr<DispatchQueue> queue = [] {
        auto state = std::make_shared<State>();
        state->label = "main";
        state->isMain = true;
        return std::shared_ptr<DispatchQueue>(new DispatchQueue(state));
    }();
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global()
{
    static const std::shared_ptr<DispatchQueue> queue = createConcurrent("global");
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(std::string label)
{
    auto state = std::make_shared<State>();
    state->label = std::move(label);
    state->width = 1;
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(state));
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(std::string label, unsigned width)
{
    auto state = std::make_shared<State>();
    state->label = std::move(label);
    // A width of 0 picks one worker per hardware thread, but at least 2, because
    // hardware_concurrency() may return 0 when the number is unknown.
    state->width = width ? width : std::max(2u, std::thread::hardware_concurrency());
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(state));
}

const std::string& DispatchQueue::label() const { return m_state->label; }

bool DispatchQueue::isMain() const { return m_state->isMain; }

bool DispatchQueue::isCurrent() const
{
    // Main queue work never passes through workerLoop(), so t_runningQueue cannot tell here and
    // the run loop is asked.
    if (m_state->isMain)
        return RunLoop::main().isCurrent();
    return t_runningQueue == m_state.get();
}

void DispatchQueue::async(std::function<void()> work)
{
    if (m_state->isMain) {
        RunLoop::main().post(std::move(work));
        return;
    }
    std::lock_guard lock(m_state->mutex);
    m_state->work.push_back(std::move(work));
    ++m_state->submitted;
    // A thread is started only when no worker is idle and the width allows it. The new worker
    // needs no notification: it tests for work before it sleeps and finds this item.
    if (m_state->idleWorkers == 0 && m_state->threads.size() < m_state->width)
        m_state->threads.emplace_back(workerLoop, m_state);
    else
        m_state->changed.notify_one();
}

void DispatchQueue::sync(const std::function<void()>& work)
{
    // Already on this queue, the work runs in place. Queueing it on a serial queue would make the
    // only worker wait for itself forever.
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    // Capturing the locals by reference works because this call does not return until the item has
    // set finished.
    async([&] {
        try {
            work();
        } catch (...) {
            // The exception is carried back to the caller; leaving a worker thread with it would
            // end the program.
            failure = std::current_exception();
        }
        // Notifying while the lock is held keeps the caller from returning and destroying done
        // before notify_one() has completed.
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    if (failure)
        std::rethrow_exception(failure);
}

void DispatchQueue::after(Clock::Duration delay, std::function<void()> work)
{
    if (m_state->isMain) {
        RunLoop::main().addSingleShotTimer(delay, std::move(work));
        return;
    }
    // The timer holds the queue, so work submitted with a delay still runs if the caller lets go.
    DelayThread::instance().loop().addSingleShotTimer(
        delay, [self = shared_from_this(), work = std::move(work)]() mutable { self->async(std::move(work)); });
}

void DispatchQueue::drain()
{
    if (m_state->isMain) {
        sync([] { });
        return;
    }
    std::unique_lock lock(m_state->mutex);
    // The target is fixed here, so later submissions do not raise it. The queue's own work must
    // not call this, as its item stays unfinished until it returns.
    auto target = m_state->submitted;
    m_state->changed.wait(lock, [&] { return m_state->finished >= target; });
}

void DispatchSemaphore::signal()
{
    std::lock_guard lock(m_mutex);
    ++m_value;
    m_condition.notify_one();
}

void DispatchSemaphore::wait()
{
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [&] { return m_value > 0; });
    --m_value;
}

bool DispatchSemaphore::waitFor(Clock::Duration timeout) { return waitUntil(Clock::current().deadlineAfter(timeout)); }

bool DispatchSemaphore::waitUntil(Clock::TimePoint deadline)
{
    // The shared pointer keeps the clock alive through the wait even if another one is installed
    // meanwhile.
    auto clock = Clock::currentShared();
    std::unique_lock lock(m_mutex);
    while (m_value <= 0) {
        // The count is checked again after a timeout, so a signal that arrives just at the
        // deadline is still taken.
        if (!clock->waitUntil(m_condition, lock, deadline) && m_value <= 0)
            return false;
    }
    --m_value;
    return true;
}

} // namespace platform
