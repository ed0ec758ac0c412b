// Counting semaphore over the platform clock.
#include <netsetup/core/CKLSemaphore.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <chrono>

CKLSemaphore::CKLSemaphore() : m_created(false), m_count(0), m_maximum(0) {}

CKLSemaphore::~CKLSemaphore()
{
    m_created = false;
}

bool CKLSemaphore::Create(int maximum, int initial)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_created || maximum < 1 || initial < 0)
        return false;
    m_count = initial;
    m_maximum = maximum;
    m_created = true;
    return true;
}

bool CKLSemaphore::IsValid() const
{
    return m_created;
}

int CKLSemaphore::GetTokenCount() const
{
    return m_count;
}

int CKLSemaphore::GetWaiterCount()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return static_cast<int>(m_waiters.size());
}

int CKLSemaphore::Wait(int milliseconds)
{
    if (milliseconds < -1 || !m_created)
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_count > 0) {
        --m_count;
        return 0;
    }
    if (milliseconds == 0)
        return 1;
    auto& clock = platform::Clock::current();
    const auto self = std::this_thread::get_id();
    m_waiters.push_back(self);
    const auto deadline = clock.now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (!m_waiters.empty() && m_waiters.front() == self && m_count > 0) {
            --m_count;
            m_waiters.pop_front();
            // The next in line may find a token too.
            m_condition.notify_all();
            return 0;
        }
        if (milliseconds < 0) {
            // Without a limit the wait still passes through the clock so tests can see it.
            clock.waitUntil(m_condition, lock, clock.now() + std::chrono::hours(24));
            continue;
        }
        if (!clock.waitUntil(m_condition, lock, deadline) && clock.now() >= deadline) {
            if (!m_waiters.empty() && m_waiters.front() == self && m_count > 0)
                continue;
            m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), self), m_waiters.end());
            m_condition.notify_all();
            return 1;
        }
    }
}

int CKLSemaphore::Post()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_created || m_count >= m_maximum)
        return -1;
    ++m_count;
    m_condition.notify_all();
    return 0;
}
