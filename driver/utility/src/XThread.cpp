#include <driver/utility/XThread.h>

#include <platform/core/Clock.h>

#include <chrono>

XThread::~XThread() { Close(); }

struct XThread::Start {
    ThreadFunction function;
    void* argument;
    XThread* owner;
};

void* XThread::RunThread(void* start)
{
    Start begin = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    void* result = begin.function(begin.argument);
    // The owner joins before it goes, so it is still there.
    std::lock_guard lock(*begin.owner->GetMutex());
    if (begin.owner->m_runState.load() == kNotStarted) {
        begin.owner->m_runState.store(kFinished);
        begin.owner->m_stateCondition.notify_all();
    }
    return result;
}

DriverStatus XThread::Open(ThreadFunction function, void* argument)
{
    if (m_opened || !function)
        return kDriverThreadErr;
    m_closeRequested = false;
    m_runState.store(kNotStarted);
    if (InitCheck() != kDriverNoErr)
        return kDriverThreadErr;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return kDriverThreadErr;
    auto* start = new Start{function, argument ? argument : this, this};
    int created = pthread_create(&m_thread, &attributes, &XThread::RunThread, start);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete start;
        return kDriverThreadErr;
    }
    // The worker announces itself by setting the run state; wait for that event.
    {
        std::unique_lock lock(*GetMutex());
        m_stateCondition.wait(lock, [&] { return m_runState.load() != kNotStarted; });
    }
    m_opened = true;
    return kDriverNoErr;
}

void XThread::SetRunState(std::uint8_t state)
{
    std::lock_guard lock(*GetMutex());
    m_runState.store(state);
    m_stateCondition.notify_all();
}

DriverStatus XThread::CloseRequest()
{
    if (!m_opened)
        return kDriverNoErr;
    std::lock_guard lock(*GetMutex());
    m_closeRequested = true;
    m_closeCondition.notify_all();
    return kDriverNoErr;
}

unsigned char XThread::IsCloseRequested()
{
    std::lock_guard lock(*GetMutex());
    return m_closeRequested;
}

unsigned char XThread::WaitForCloseRequest(std::uint32_t timeoutMs)
{
    std::unique_lock lock(*GetMutex());
    platform::Clock& clock = platform::Clock::current();
    auto deadline = clock.now() + std::chrono::milliseconds(timeoutMs);
    while (!m_closeRequested) {
        if (timeoutMs == 0)
            m_closeCondition.wait(lock);
        else if (!clock.waitUntil(m_closeCondition, lock, deadline))
            break;
    }
    return m_closeRequested;
}

DriverStatus XThread::CloseComplete()
{
    if (!m_opened)
        return kDriverNoErr;
    pthread_join(m_thread, nullptr);
    m_opened = false;
    m_closeRequested = false;
    m_runState.store(kNotStarted);
    return kDriverNoErr;
}

DriverStatus XThread::Close()
{
    CloseRequest();
    return CloseComplete();
}
