// The per-thread event loop over poll() and an eventfd.
#include <platform/core/RunLoop.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

using Callback = std::shared_ptr<std::function<void()>>;

struct RunLoopSourceHandle::Record {
    virtual ~Record() = default;
    // Under the loop's mutex: takes the source off the loop and hands back its callback, which the
    // caller drops after unlocking, as the callback's captures may call into the loop.
    virtual std::shared_ptr<void> detach(RunLoop::State& loop) = 0;

    std::weak_ptr<RunLoop> loop;
    std::atomic<bool> active { true };
};

namespace {

// Fields other than those of the base are guarded by the loop's mutex.
struct TimerRecord final : RunLoopSourceHandle::Record {
    std::shared_ptr<void> detach(RunLoop::State& loop) override;

    Clock::TimePoint deadline;
    Clock::Duration interval {};
    bool repeating = false;
    std::uint64_t sequence = 0;
    Callback callback;
};

struct NotifierRecord final : RunLoopSourceHandle::Record {
    std::shared_ptr<void> detach(RunLoop::State& loop) override;

    int fd = -1;
    RunLoop::Events interest = 0;
    std::shared_ptr<std::function<void(RunLoop::Events)>> callback;
};

} // namespace

struct RunLoop::State {
    std::thread::id thread;
    int wakeFd = -1;

    mutable std::mutex mutex;
    std::deque<std::function<void()>> posted;
    // Ordered by deadline, then by the order timers were armed.
    std::map<std::pair<Clock::TimePoint, std::uint64_t>, std::shared_ptr<TimerRecord>> timers;
    std::uint64_t nextSequence = 1;
    // Repeating timers whose callback runs now, off `timers` until it returns.
    std::size_t heldTimers = 0;
    std::vector<std::shared_ptr<NotifierRecord>> notifiers;
    std::shared_ptr<RunLoopPollSource> pollSource;
    bool stopRequested = false;
};

namespace {

// Puts a repeating timer back on the list once its callback has returned, unless it was cancelled
// meanwhile. The callback may have taken long (a nested run of the loop): the ticks it missed are skipped.
void rearmHeldTimer(RunLoop::State& state, const std::shared_ptr<TimerRecord>& record)
{
    auto now = Clock::current().now();
    std::lock_guard lock(state.mutex);
    --state.heldTimers;
    if (!record->active || !record->callback)
        return;
    auto next = record->deadline;
    if (next <= now)
        next += ((now - next) / record->interval + 1) * record->interval;
    record->deadline = next;
    state.timers.emplace(std::pair(next, record->sequence), record);
}

} // namespace

static_assert(sizeof(RunLoopPollSource::Descriptor) == sizeof(pollfd) && offsetof(RunLoopPollSource::Descriptor, revents) == offsetof(pollfd, revents));

namespace {

thread_local std::shared_ptr<RunLoop> t_loop;

std::mutex g_mainMutex;
std::shared_ptr<RunLoop> g_main;

void drainWakeFd(int fd)
{
    std::uint64_t count;
    while (::read(fd, &count, sizeof count) > 0) {
    }
}

} // namespace

RunLoop::RunLoop() : m_state(std::make_unique<State>())
{
    m_state->thread = std::this_thread::get_id();
    m_state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->wakeFd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd for a run loop");
}

RunLoop::~RunLoop()
{
    // Handles may outlive the loop; they must not keep callbacks (and what those captured) alive.
    for (auto& [key, timer] : m_state->timers) {
        timer->active = false;
        timer->callback.reset();
    }
    for (auto& notifier : m_state->notifiers) {
        notifier->active = false;
        notifier->callback.reset();
    }
    ::close(m_state->wakeFd);
}

RunLoop& RunLoop::current()
{
    if (!t_loop)
        t_loop = std::shared_ptr<RunLoop>(new RunLoop);
    return *t_loop;
}

RunLoop* RunLoop::currentIfExists() { return t_loop.get(); }

RunLoop& RunLoop::main()
{
    std::lock_guard lock(g_mainMutex);
    if (!g_main)
        g_main = current().shared();
    return *g_main;
}

void RunLoop::setMain(RunLoop& loop)
{
    std::lock_guard lock(g_mainMutex);
    g_main = loop.shared();
}

bool RunLoop::isCurrent() const { return m_state->thread == std::this_thread::get_id(); }

void RunLoop::wake()
{
    std::uint64_t one = 1;
    // A full counter (EAGAIN) still wakes the loop, so the result does not matter.
    [[maybe_unused]] auto written = ::write(m_state->wakeFd, &one, sizeof one);
}

void RunLoop::run()
{
    for (;;) {
        pumpOnce(WaitMode::WaitForEvents);
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopRequested) {
            m_state->stopRequested = false;
            return;
        }
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopRequested = true;
    }
    wake();
}

void RunLoop::post(std::function<void()> call)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->posted.push_back(std::move(call));
    }
    wake();
}

TimerHandle RunLoop::addSingleShotTimer(Clock::Duration delay, std::function<void()> callback)
{
    return addTimer(delay, {}, false, std::move(callback));
}

TimerHandle RunLoop::addRepeatingTimer(Clock::Duration interval, std::function<void()> callback)
{
    // A zero interval would make one pass fire the timer without end.
    interval = std::max<Clock::Duration>(interval, std::chrono::milliseconds(1));
    return addTimer(interval, interval, true, std::move(callback));
}

TimerHandle RunLoop::addTimer(Clock::Duration delay, Clock::Duration interval, bool repeating, std::function<void()> callback)
{
    auto record = std::make_shared<TimerRecord>();
    record->loop = weak_from_this();
    record->deadline = Clock::current().deadlineAfter(std::max<Clock::Duration>(delay, Clock::Duration::zero()));
    record->interval = interval;
    record->repeating = repeating;
    record->callback = std::make_shared<std::function<void()>>(std::move(callback));
    {
        std::lock_guard lock(m_state->mutex);
        record->sequence = m_state->nextSequence++;
        m_state->timers.emplace(std::pair(record->deadline, record->sequence), record);
    }
    wake();
    return TimerHandle(record);
}

NotifierHandle RunLoop::addNotifier(int fd, Events interest, std::function<void(Events)> callback)
{
    auto record = std::make_shared<NotifierRecord>();
    record->loop = weak_from_this();
    record->fd = fd;
    record->interest = interest & (Readable | Writable);
    record->callback = std::make_shared<std::function<void(Events)>>(std::move(callback));
    {
        std::lock_guard lock(m_state->mutex);
        m_state->notifiers.push_back(record);
    }
    wake();
    return NotifierHandle(record);
}

void RunLoopSourceHandle::cancel()
{
    if (!m_record)
        return;
    auto loop = m_record->loop.lock();
    if (!loop)
        return;
    std::shared_ptr<void> dropped;
    {
        std::lock_guard lock(loop->m_state->mutex);
        if (!m_record->active)
            return;
        m_record->active = false;
        dropped = m_record->detach(*loop->m_state);
    }
    // The loop may be in poll() on a cancelled descriptor; wake it so it stops watching before the
    // caller closes the descriptor and the number is reused.
    loop->wake();
}

bool RunLoopSourceHandle::isActive() const { return m_record && m_record->active; }

std::shared_ptr<void> TimerRecord::detach(RunLoop::State& loop)
{
    loop.timers.erase(std::pair(deadline, sequence));
    return std::move(callback);
}

std::shared_ptr<void> NotifierRecord::detach(RunLoop::State& loop)
{
    std::erase_if(loop.notifiers, [this](const auto& record) { return record.get() == this; });
    return std::move(callback);
}

void RunLoop::setPollSource(std::shared_ptr<RunLoopPollSource> source)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->pollSource = std::move(source);
    }
    wake();
}

std::size_t RunLoop::timerCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->timers.size() + m_state->heldTimers;
}

std::optional<Clock::TimePoint> RunLoop::nextTimerDeadline() const
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->timers.empty())
        return std::nullopt;
    return m_state->timers.begin()->first.first;
}

std::size_t RunLoop::fireDueTimers(Clock::TimePoint now)
{
    std::uint64_t armedBefore;
    {
        std::lock_guard lock(m_state->mutex);
        armedBefore = m_state->nextSequence;
    }
    std::size_t fired = 0;
    for (;;) {
        Callback callback;
        std::shared_ptr<TimerRecord> held;
        {
            std::lock_guard lock(m_state->mutex);
            auto& timers = m_state->timers;
            auto it = timers.begin();
            // Timers armed by the callbacks of this call wait for the next pass, so that a callback
            // arming a zero delay cannot keep the pass going for ever.
            while (it != timers.end() && it->first.first <= now && it->second->sequence >= armedBefore)
                ++it;
            if (it == timers.end() || it->first.first > now)
                break;
            auto record = it->second;
            timers.erase(it);
            if (record->repeating) {
                // Count from the deadline so the timer does not drift. It stays off the list until its
                // callback has returned, so that a nested run of the loop inside the callback never
                // fires it again underneath itself.
                record->deadline = record->deadline + record->interval;
                ++m_state->heldTimers;
                held = record;
                callback = record->callback;
            } else {
                record->active = false;
                callback = std::move(record->callback);
            }
        }
        if (held) {
            // Also when the callback throws.
            struct Rearm {
                State& state;
                std::shared_ptr<TimerRecord> record;
                ~Rearm() { rearmHeldTimer(state, record); }
            } rearm { *m_state, std::move(held) };
            if (callback && *callback)
                (*callback)();
        } else if (callback && *callback) {
            (*callback)();
        }
        ++fired;
    }
    return fired;
}


namespace {

RunLoop::Events eventsFrom(short revents)
{
    RunLoop::Events events = 0;
    if (revents & POLLIN)
        events |= RunLoop::Readable;
    if (revents & POLLOUT)
        events |= RunLoop::Writable;
    if (revents & (POLLERR | POLLHUP | POLLNVAL))
        events |= RunLoop::Error;
    return events;
}

} // namespace

std::size_t RunLoop::pumpOnce(WaitMode mode) { return pump(mode, std::nullopt); }

std::size_t RunLoop::pump(WaitMode mode, std::optional<Clock::TimePoint> limit)
{
    auto clock = Clock::currentShared();

    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<NotifierRecord>> watched;
    bool ready;
    std::optional<Clock::TimePoint> until = limit;
    std::shared_ptr<RunLoopPollSource> pollSource;
    {
        std::lock_guard lock(m_state->mutex);
        pollSource = m_state->pollSource;
        ready = !m_state->posted.empty() || m_state->stopRequested;
        if (!m_state->timers.empty()) {
            auto next = m_state->timers.begin()->first.first;
            if (!until || next < *until)
                until = next;
        }
        fds.push_back({ m_state->wakeFd, POLLIN, 0 });
        for (auto& notifier : m_state->notifiers) {
            short events = 0;
            if (notifier->interest & Readable)
                events |= POLLIN;
            if (notifier->interest & Writable)
                events |= POLLOUT;
            fds.push_back({ notifier->fd, events, 0 });
            watched.push_back(notifier);
        }
    }

    int timeout = 0;
    std::uint64_t token = 0;
    bool registered = false;
    if (mode == WaitMode::WaitForEvents && !ready) {
        if (until) {
            int wakeFd = m_state->wakeFd;
            auto wait = clock->beginPollWait(*until, [wakeFd] {
                std::uint64_t one = 1;
                [[maybe_unused]] auto written = ::write(wakeFd, &one, sizeof one);
            });
            timeout = wait.timeoutMs;
            token = wait.token;
            registered = true;
        } else {
            timeout = -1;
        }
    }
    std::size_t ownCount = fds.size();
    if (pollSource) {
        std::vector<RunLoopPollSource::Descriptor> extra;
        int sourceTimeout = -1;
        pollSource->prepare(extra, sourceTimeout);
        if (sourceTimeout >= 0 && (timeout < 0 || sourceTimeout < timeout))
            timeout = sourceTimeout;
        for (const auto& descriptor : extra)
            fds.push_back({ descriptor.fd, descriptor.events, 0 });
    }
    int count = ::poll(fds.data(), fds.size(), timeout);
    if (registered)
        clock->endPollWait(token);
    if (count < 0)
        count = 0; // EINTR: run what is due and come round again.
    if (fds[0].revents)
        drainWakeFd(m_state->wakeFd);
    std::size_t ran = 0;
    // Right after the wait, so that a nested pass in one of the loop's own callbacks never falls between
    // the source's prepare and dispatch.
    if (pollSource)
        ran += pollSource->dispatch(std::span(reinterpret_cast<const RunLoopPollSource::Descriptor*>(fds.data()) + ownCount, fds.size() - ownCount));

    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(m_state->mutex);
        calls.swap(m_state->posted);
    }
    // A call that throws leaves the calls after it queued, in front of anything posted meanwhile.
    struct Requeue {
        State& state;
        std::deque<std::function<void()>>& calls;
        ~Requeue()
        {
            if (calls.empty())
                return;
            std::lock_guard lock(state.mutex);
            state.posted.insert(state.posted.begin(), std::make_move_iterator(calls.begin()), std::make_move_iterator(calls.end()));
        }
    } requeue { *m_state, calls };
    while (!calls.empty()) {
        auto call = std::move(calls.front());
        calls.pop_front();
        if (call)
            call();
        ++ran;
    }

    // Read the clock afresh: a test may have installed another one while the loop was waiting.
    ran += fireDueTimers(Clock::current().now());

    for (std::size_t i = 0; i < watched.size(); ++i) {
        auto events = eventsFrom(fds[i + 1].revents);
        if (!events)
            continue;
        auto& notifier = watched[i];
        std::shared_ptr<std::function<void(Events)>> callback;
        {
            std::lock_guard lock(m_state->mutex);
            if (!notifier->active)
                continue;
            callback = notifier->callback;
        }
        if (fds[i + 1].revents & POLLNVAL)
            NotifierHandle(notifier).cancel();
        if (callback && *callback)
            (*callback)(events);
        ++ran;
    }
    return ran;
}

std::size_t RunLoop::runUntilIdle()
{
    std::size_t total = 0;
    while (auto ran = pumpOnce(WaitMode::PollForEvents))
        total += ran;
    return total;
}

bool RunLoop::runUntil(const std::function<bool()>& done, Clock::Duration timeout)
{
    auto clock = Clock::currentShared();
    auto deadline = clock->deadlineAfter(timeout);
    while (!done()) {
        if (clock->now() >= deadline)
            return false;
        pump(WaitMode::WaitForEvents, deadline);
    }
    return true;
}

} // namespace platform
