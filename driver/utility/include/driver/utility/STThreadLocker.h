// Holds the mutex of a thread object for a scope.
#pragma once

#include <driver/utility/XThread.h>

class STThreadLocker {
public:
    explicit STThreadLocker(XThread* thread) : m_thread(thread)
    {
        if (m_thread)
            m_thread->Lock();
    }
    virtual ~STThreadLocker()
    {
        if (m_thread)
            m_thread->Unlock();
    }
    STThreadLocker(const STThreadLocker&) = delete;
    STThreadLocker& operator=(const STThreadLocker&) = delete;

private:
    XThread* m_thread;
};
