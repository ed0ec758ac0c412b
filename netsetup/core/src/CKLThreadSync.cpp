// Recursive mutex and its scope guard.
#include <netsetup/core/CKLThreadSync.h>

CKLThreadSync::CKLThreadSync() : m_mutex(), m_created(false)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return;
    // Error checking comes with the recursive type: an unlock by a thread that does not hold the
    // mutex fails instead of corrupting it.
    if (pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0)
        m_created = pthread_mutex_init(&m_mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
}

CKLThreadSync::~CKLThreadSync()
{
    if (m_created)
        pthread_mutex_destroy(&m_mutex);
}

bool CKLThreadSync::Lock()
{
    if (!m_created || pthread_mutex_lock(&m_mutex) != 0)
        return false;
    if (m_depth++ == 0)
        m_owner.store(pthread_self(), std::memory_order_relaxed);
    return true;
}

bool CKLThreadSync::Unlock()
{
    if (!m_created || !pthread_equal(m_owner.load(std::memory_order_relaxed), pthread_self()) || m_depth == 0)
        return false;
    if (--m_depth == 0)
        m_owner.store(0, std::memory_order_relaxed);
    return pthread_mutex_unlock(&m_mutex) == 0;
}

CKLThreadLock::CKLThreadLock(CKLThreadSync* sync) : m_sync(sync), m_held(0) {}

CKLThreadLock::~CKLThreadLock()
{
    while (m_held > 0 && m_sync) {
        m_sync->Unlock();
        --m_held;
    }
}

bool CKLThreadLock::Lock()
{
    if (!m_sync || !m_sync->Lock())
        return false;
    ++m_held;
    return true;
}

bool CKLThreadLock::Unlock()
{
    if (!m_sync || m_held == 0 || !m_sync->Unlock())
        return false;
    --m_held;
    return true;
}
