// One-shot timer on a thread of its own: calls the callback once the time-out has passed, checked
// every interval, unless StopTimer comes first.
#pragma once

#include <netsetup/core/CKLThread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

typedef void (*KLTimerCallback)(void* argument);

class CKLTimer : public CKLThread {
public:
    CKLTimer();
    ~CKLTimer() override;

    void OnThread(void* argument) override;
    virtual bool IsStopTimer();
    // No callback: EKLNullObjectException; a time-out or interval below 1: EKLInvalidParamException.
    virtual void StartTimer(KLTimerCallback callback, void* argument, int timeoutMilliseconds,
                            int intervalMilliseconds);
    // Ends the timer's thread and waits for it; a callback not begun by then never runs.
    virtual void StopTimer();

private:
    std::atomic<bool> m_stop;
    KLTimerCallback m_callback;
    void* m_callbackArgument;
    int m_timeout;
    int m_interval;
    // Wakes a pause between checks, so StopTimer does not wait out the interval.
    std::mutex m_pauseMutex;
    std::condition_variable_any m_pause;
};
