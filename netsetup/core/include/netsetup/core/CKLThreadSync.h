// The engine's mutual exclusion: a recursive POSIX mutex and a scope guard over one.
// The thread that holds the mutex may lock it again and must unlock it as often.
#pragma once

#include <atomic>
#include <pthread.h>

class CKLThreadSync {
public:
    CKLThreadSync();
    virtual ~CKLThreadSync();
    CKLThreadSync(const CKLThreadSync&) = delete;
    CKLThreadSync& operator=(const CKLThreadSync&) = delete;

    // True when the POSIX call succeeded; unlocking a mutex this thread does not hold fails.
    virtual bool Lock();
    virtual bool Unlock();
    bool IsCreated() const { return m_created; }

private:
    pthread_mutex_t m_mutex;
    bool m_created;
    // The holding thread (0 for none) and its depth: an unlock by another thread is refused before
    // it reaches the mutex. Only the holder writes either; others only compare the owner.
    std::atomic<pthread_t> m_owner{0};
    int m_depth = 0;
};

// Constructed without locking; Lock() takes the object, the destructor releases what it took.
class CKLThreadLock {
public:
    explicit CKLThreadLock(CKLThreadSync* sync);
    virtual ~CKLThreadLock();
    CKLThreadLock(const CKLThreadLock&) = delete;
    CKLThreadLock& operator=(const CKLThreadLock&) = delete;

    virtual bool Lock();
    virtual bool Unlock();

private:
    CKLThreadSync* m_sync;
    int m_held;
};
