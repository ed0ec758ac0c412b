// A mutex (owned, or shared with other objects) with a fixed number of condition slots.
//
// A slot keeps a signal that nobody waited for until the next wait consumes it; a cancelled slot wakes its
// waiter with -27 and fails every later wait until it is cleared. WaitOnly, SignalOnly, CancelOnly and
// ClearStateOnly expect the caller to hold the mutex (Lock). Timed waits and lock polling read the
// platform clock, so tests run them on a virtual clock.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

using CThreadMutex = std::mutex;

class CThread {
public:
    // With a mutex: uses it (and never destroys it). Without: uses its own.
    explicit CThread(std::uint32_t slots = 0, CThreadMutex* mutex = nullptr);
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // -108 when there is no mutex, or slots were asked for and none exist.
    virtual DriverStatus InitCheck() const;
    virtual int Lock();
    virtual int Unlock();
    // One attempt; -1 when the mutex is busy.
    virtual DriverStatus TryLock();
    // Attempts until the time-out passes, sleeping the poll interval between attempts; -1 then.
    virtual DriverStatus TryLock(std::uint32_t timeoutMs, std::uint32_t pollMs);
    virtual void SignalOnly(std::uint32_t slot);
    // 0 when signalled (or a signal was kept), -1 on time-out (ms > 0), -27 when cancelled or for a bad slot.
    virtual DriverStatus WaitOnly(std::uint32_t slot, std::uint32_t timeoutMs);
    virtual void CancelOnly(std::uint32_t slot);
    virtual void ClearStateOnly(std::uint32_t slot);

    std::uint32_t GetSlotCount() const { return m_slotCount; }
    CThreadMutex* GetMutex() const { return m_mutex; }

private:
    struct Slot {
        std::condition_variable_any condition;
        bool waiting = false;
        bool signalled = false;
        bool cancelled = false;
    };

    CThreadMutex* m_mutex;
    std::uint32_t m_slotCount = 0;
    std::uint32_t m_slotsAsked = 0;
    CThreadMutex m_ownMutex;
    std::unique_ptr<Slot[]> m_slots;
    bool m_suppliedMutex;
    // Woken waiters announce that they left, so the destructor frees nothing under them.
    std::condition_variable_any m_left;
};
