// Stop watch.
#include <netsetup/core/CKLStopWatch.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <cmath>

CKLStopWatch::CKLStopWatch(int timeoutMilliseconds)
    : m_elapsed(0), m_remaining(timeoutMilliseconds), m_startTime(0), m_stopTime(0), m_started(false)
{
}

CKLStopWatch::~CKLStopWatch() = default;

void CKLStopWatch::SetTimeout(int milliseconds) { m_remaining = milliseconds; }
int CKLStopWatch::GetTimeout() const { return m_remaining; }
bool CKLStopWatch::IsTimeout() const { return m_remaining <= 0; }
int CKLStopWatch::GetElapsedTime() const { return m_elapsed; }

double CKLStopWatch::getTime() const
{
    auto since = platform::Clock::current().now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void CKLStopWatch::Start()
{
    m_startTime = getTime();
    m_started = true;
}

void CKLStopWatch::Stop()
{
    double now = getTime();
    m_stopTime = now;
    double elapsed = (now - m_startTime) * 1000.0;
    // A Stop without a Start only sets the reference time.
    if (!m_started || !(elapsed >= 0) || elapsed > 2147483647.0)
        elapsed = 0;
    // A hair of rounding noise must not cost a whole millisecond.
    m_elapsed = static_cast<int>(std::floor(elapsed + 1e-6));
    m_startTime = now;
    m_started = true;
    m_remaining -= m_elapsed;
    if (m_remaining < 0)
        m_remaining = 0;
}
