// Test time: a clock that only moves when advanced, and the guard that installs one.
#include <platform/core/Clock.h>

#include <platform/core/RunLoop.h>

#include <map>

namespace platform {

// Every thread blocked on the clock is one Entry, so advance() can both wake it and take it off the
// count of waiters at the moment its deadline passes; a test that awaits waiters after an advance then
// never sees a thread that is about to leave.
struct VirtualClock::State {
    struct Entry {
        TimePoint deadline;
        std::condition_variable_any* condition = nullptr; // waitUntil: the caller's condition
        std::function<void()> wake;                       // beginPollWait: the loop's wake-up
        bool counted = true;
    };

    mutable std::mutex mutex;
    std::condition_variable sleepers;
    mutable std::condition_variable waitersChanged;
    TimePoint start;
    TimePoint now;
    WallTime wallStart;
    std::map<std::uint64_t, Entry> entries;
    std::uint64_t nextToken = 1;
    std::size_t waiters = 0;

    std::uint64_t add(Entry entry)
    {
        auto token = nextToken++;
        entries.emplace(token, std::move(entry));
        ++waiters;
        waitersChanged.notify_all();
        return token;
    }

    void remove(std::uint64_t token)
    {
        auto it = entries.find(token);
        if (it == entries.end())
            return;
        if (it->second.counted) {
            --waiters;
            waitersChanged.notify_all();
        }
        entries.erase(it);
    }
};

VirtualClock::VirtualClock(WallTime wallStart) : m_state(std::make_unique<State>())
{
    // Away from zero, so that code subtracting durations from now() stays in range.
    m_state->start = TimePoint(std::chrono::hours(24 * 365));
    m_state->now = m_state->start;
    m_state->wallStart = wallStart;
}

VirtualClock::~VirtualClock() = default;

Clock::TimePoint VirtualClock::now() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->now;
}

Clock::WallTime VirtualClock::wallNow() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->wallStart + std::chrono::duration_cast<WallTime::duration>(m_state->now - m_state->start);
}

void VirtualClock::sleepUntil(TimePoint deadline)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->now >= deadline)
        return;
    auto token = m_state->add({ deadline, nullptr, {}, true });
    m_state->sleepers.wait(lock, [&] { return m_state->now >= deadline; });
    m_state->remove(token);
}

bool VirtualClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline)
{
    std::unique_lock stateLock(m_state->mutex);
    if (m_state->now >= deadline)
        return false;
    auto token = m_state->add({ deadline, &cv, {}, true });

    // The caller checked its condition under `lock` and the time under our mutex; both stay held until
    // the condition variable has taken the waiter in, and advance() notifies under our mutex, so a
    // notification cannot fall between the check of the time and the wait.
    struct BothLocks {
        std::unique_lock<std::mutex>& caller;
        std::unique_lock<std::mutex>& state;
        void lock()
        {
            caller.lock();
            state.lock();
        }
        void unlock()
        {
            state.unlock();
            caller.unlock();
        }
    } both { lock, stateLock };
    cv.wait(both);

    m_state->remove(token);
    return m_state->now < deadline;
}

Clock::PollWait VirtualClock::beginPollWait(TimePoint deadline, std::function<void()> wake)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->now >= deadline)
        return { 0, 0 };
    return { -1, m_state->add({ deadline, nullptr, std::move(wake), true }) };
}

void VirtualClock::endPollWait(std::uint64_t token)
{
    if (token == 0)
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->remove(token);
}

void VirtualClock::moveTo(TimePoint target)
{
    std::lock_guard lock(m_state->mutex);
    if (target <= m_state->now)
        return;
    m_state->now = target;
    bool released = false;
    for (auto& [token, entry] : m_state->entries) {
        if (!entry.counted || entry.deadline > target)
            continue;
        entry.counted = false;
        --m_state->waiters;
        released = true;
        // Both only write to an eventfd or take the condition's own lock; neither calls back into us.
        if (entry.condition)
            entry.condition->notify_all();
        if (entry.wake)
            entry.wake();
    }
    m_state->sleepers.notify_all();
    if (released)
        m_state->waitersChanged.notify_all();
}

void VirtualClock::advance(Duration duration) { advanceTo(deadlineAfter(duration)); }

void VirtualClock::advanceTo(TimePoint target)
{
    // Stop at each deadline of this thread's timers, so that each fires at its own time and sees now()
    // equal to its deadline.
    if (auto* loop = RunLoop::currentIfExists()) {
        while (auto next = loop->nextTimerDeadline()) {
            if (*next > target)
                break;
            moveTo(*next);
            loop->fireDueTimers(now());
        }
    }
    moveTo(target);
}

std::size_t VirtualClock::waiterCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->waiters;
}

void VirtualClock::awaitWaiters(std::size_t count) const
{
    std::unique_lock lock(m_state->mutex);
    m_state->waitersChanged.wait(lock, [&] { return m_state->waiters >= count; });
}

ScopedVirtualClock::ScopedVirtualClock() : m_clock(std::make_shared<VirtualClock>())
{
    m_previous = Clock::currentShared();
    Clock::install(m_clock);
}

ScopedVirtualClock::~ScopedVirtualClock() { Clock::install(m_previous); }

} // namespace platform
