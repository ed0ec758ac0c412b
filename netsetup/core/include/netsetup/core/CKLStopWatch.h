// Millisecond stop watch on the platform clock that counts a time-out down.
#pragma once

class CKLStopWatch {
public:
    explicit CKLStopWatch(int timeoutMilliseconds = 0);
    virtual ~CKLStopWatch();

    virtual void SetTimeout(int milliseconds);
    virtual int GetTimeout() const;
    virtual bool IsTimeout() const;
    virtual void Start();
    // Measures from the last Start or Stop, truncated to whole milliseconds, and counts down.
    virtual void Stop();
    virtual int GetElapsedTime() const;

protected:
    // Seconds on the platform's monotonic clock.
    virtual double getTime() const;

private:
    int m_elapsed;
    int m_remaining;
    double m_startTime;
    double m_stopTime;
    bool m_started;
};
