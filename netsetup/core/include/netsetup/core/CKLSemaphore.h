// Counting semaphore with a maximum; waiters are served first come, first served and wait
// forever (-1), not at all (0) or a number of milliseconds on the platform clock.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class CKLSemaphore {
public:
    CKLSemaphore();
    // No thread may be waiting when a semaphore is destroyed.
    virtual ~CKLSemaphore();
    CKLSemaphore(const CKLSemaphore&) = delete;
    CKLSemaphore& operator=(const CKLSemaphore&) = delete;

    virtual bool Create(int maximum, int initial);
    // 0 a token was taken, 1 none in time, -1 an error (bad value, not created).
    virtual int Wait(int milliseconds);
    // 0 a token was added, -1 at the maximum or not created.
    virtual int Post();
    virtual bool IsValid() const;
    virtual int GetTokenCount() const;

    // Threads waiting right now (for tests that must know a waiter has queued).
    int GetWaiterCount();

private:
    bool m_created;
    int m_count;
    std::mutex m_mutex;
    std::condition_variable_any m_condition;
    std::deque<std::thread::id> m_waiters;
    int m_maximum;
};
