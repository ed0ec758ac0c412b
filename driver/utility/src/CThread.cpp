/*
 * Pairs one mutex with a set of numbered slots on which threads wait, signal and cancel. The
 * methods ending in Only take no lock of their own: the caller holds the mutex, through Lock or a
 * TryLock, across the call. The slot flags rely on that one mutex, which is either supplied or the
 * object's own. A signal stays set until a wait consumes it, while a cancel stays until
 * ClearStateOnly resets the slot.
 */
#include <driver/utility/CThread.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <new>

CThread::CThread(std::uint32_t slots, CThreadMutex* mutex)
    : m_mutex(mutex ? mutex : &m_ownMutex), m_suppliedMutex(mutex != nullptr)
{
    // The request is kept beside the real count so that InitCheck can tell a failed allocation
    // from a request for no slots.
    m_slotsAsked = slots;
    if (slots) {
        m_slots.reset(new (std::nothrow) Slot[slots]);
        m_slotCount = m_slots ? slots : 0;
    }
}

CThread::~CThread()
{
    if (!m_slots)
        return;
    // The slots must outlive their waiters: the wait below releases the mutex, so woken threads
    // can get out of WaitOnly before the array is freed.
    std::unique_lock lock(*m_mutex);
    for (std::uint32_t i = 0; i < m_slotCount; ++i)
        CancelOnly(i);
    // Every woken waiter clears its flag on the way out; wait for that instead of guessing a time.
    m_left.wait(lock, [&] {
        for (std::uint32_t i = 0; i < m_slotCount; ++i)
            if (m_slots[i].waiting)
                return false;
        return true;
    });
}

DriverStatus CThread::InitCheck() const
{
    if (!m_mutex || (m_slotsAsked && m_slotCount == 0))
        return kDriverMemFullErr;
    return kDriverNoErr;
}

int CThread::Lock()
{
    m_mutex->lock();
    return 0;
}

int CThread::Unlock()
{
    m_mutex->unlock();
    return 0;
}

DriverStatus CThread::TryLock() { return m_mutex && m_mutex->try_lock() ? kDriverNoErr : kDriverThreadErr; }

DriverStatus CThread::TryLock(std::uint32_t timeoutMs, std::uint32_t pollMs)
{
    if (!m_mutex)
        return kDriverThreadErr;
    if (m_mutex->try_lock())
        return kDriverNoErr;
    if (timeoutMs == 0)
        return kDriverThreadErr;
    platform::Clock& clock = platform::Clock::current();
    auto deadline = clock.now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A poll of 0 becomes 1 ms so the loop doesn't spin. With a timeout of 50 and a poll of
        // 20, tries come at about 0, 20 and 40 ms, and the wake at 60 gives up without another
        // try.
        clock.sleepFor(std::chrono::milliseconds(pollMs ? pollMs : 1));
        if (clock.now() > deadline)
            return kDriverThreadErr;
        if (m_mutex->try_lock())
            return kDriverNoErr;
    }
}

void CThread::SignalOnly(std::uint32_t slot)
{
    if (slot >= m_slotCount || m_slots[slot].cancelled)
        return;
    m_slots[slot].signalled = true;
    if (m_slots[slot].waiting)
        m_slots[slot].condition.notify_all();
}

DriverStatus CThread::WaitOnly(std::uint32_t slot, std::uint32_t timeoutMs)
{
    if (slot >= m_slotCount)
        return kDriverCancelErr;
    Slot& s = m_slots[slot];
    if (s.cancelled)
        return kDriverCancelErr;
    if (s.signalled) {
        s.signalled = false;
        return kDriverNoErr;
    }
    // The caller holds the mutex; the lock object only borrows it for the wait.
    std::unique_lock<std::mutex> lock(*m_mutex, std::adopt_lock);
    s.waiting = true;
    DriverStatus result = kDriverNoErr;
    platform::Clock& clock = platform::Clock::current();
    auto deadline = clock.now() + std::chrono::milliseconds(timeoutMs);
    while (!s.signalled && !s.cancelled) {
        if (timeoutMs > 0) {
            // The flags are read again after a timeout, so a signal or cancel that arrived right
            // at the deadline still counts.
            if (!clock.waitUntil(s.condition, lock, deadline) && !s.signalled && !s.cancelled) {
                result = kDriverThreadErr;
                break;
            }
        } else {
            s.condition.wait(lock);
        }
    }
    // When both flags are set, the signal wins and the wait succeeds.
    if (result == kDriverNoErr && s.cancelled && !s.signalled)
        result = kDriverCancelErr;
    s.waiting = false;
    s.signalled = false;
    m_left.notify_all();
    // Gives up ownership without unlocking, so the caller still holds the mutex on return.
    lock.release();
    return result;
}

void CThread::CancelOnly(std::uint32_t slot)
{
    if (slot >= m_slotCount)
        return;
    m_slots[slot].cancelled = true;
    if (m_slots[slot].waiting)
        m_slots[slot].condition.notify_all();
}

void CThread::ClearStateOnly(std::uint32_t slot)
{
    if (slot >= m_slotCount)
        return;
    m_slots[slot].waiting = false;
    m_slots[slot].signalled = false;
    m_slots[slot].cancelled = false;
}
