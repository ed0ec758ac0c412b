// One-shot timer.
#include <netsetup/core/CKLTimer.h>

#include <netsetup/core/CKLStopWatch.h>
#include <netsetup/core/EKLException.h>

#include <platform/core/Clock.h>

#include <chrono>

CKLTimer::CKLTimer() : m_stop(false), m_callback(nullptr), m_callbackArgument(nullptr), m_timeout(-1), m_interval(-1)
{
}

CKLTimer::~CKLTimer() = default;

bool CKLTimer::IsStopTimer()
{
    return m_stop;
}

void CKLTimer::StartTimer(KLTimerCallback callback, void* argument, int timeoutMilliseconds, int intervalMilliseconds)
{
    if (!callback)
        KL_THROW(EKLNullObjectException, KL_STD_TAG, "KLTimer");
    if (timeoutMilliseconds < 1 || intervalMilliseconds < 1)
        KL_THROW(EKLInvalidParamException, KL_STD_TAG, "KLTimer");
    if (IsStarted())
        StopTimer();
    // The finished run of an earlier timer is joined before the fields change under it.
    End();
    m_callback = callback;
    m_callbackArgument = argument;
    m_timeout = timeoutMilliseconds;
    m_interval = intervalMilliseconds;
    m_stop = false;
    Start(nullptr);
}

void CKLTimer::StopTimer()
{
    {
        std::lock_guard<std::mutex> guard(m_pauseMutex);
        m_stop = true;
    }
    m_pause.notify_all();
    End();
}

void CKLTimer::OnThread(void*)
{
    CKLStopWatch watch(m_timeout);
    watch.Start();
    for (;;) {
        if (m_stop)
            break;
        watch.Stop();
        if (watch.IsTimeout()) {
            m_callback(m_callbackArgument);
            break;
        }
        auto& clock = platform::Clock::current();
        std::unique_lock<std::mutex> lock(m_pauseMutex);
        auto until = clock.now() + std::chrono::milliseconds(m_interval);
        while (!m_stop && clock.now() < until)
            clock.waitUntil(m_pause, lock, until);
    }
    m_stop = true;
}
