// The reboot-polling module's instance object: follows a restarting printer. Its one method
// "RebootPolling" starts one poll thread per sub-instance (the paths the module mapping chains
// below it); each runs cycles of its path's send and receive methods, the receive waiting as long
// as the time-out list says for the time spent so far, until its condition script holds. The
// path that answered is named in the call's return value.
//
// Without a function listener the call blocks until a path answers (normal return), "maxTimeout"
// passes (EKLTimeoutException) or the instance is stopped (EKLStopFunctionException), and ends
// every thread before it returns. With a listener it returns at once and reports done, stop and
// exception records through the callback queue.
//
// The object lock guards the thread table and the call semaphore; the poll threads never take it.
// Every wait reads the platform clock.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/modules/IKLModInstanceIF.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class CKLModuleController;
class CKLRebootPollingRecvThread;
class CKLSemaphore;
class EKLException;
class IKLFunctionListener;
template <typename Thread> class TKLThreadTable;

class CKLRebootPolling : public IKLModInstanceIF, public CKLLockableObject {
public:
    CKLRebootPolling();
    ~CKLRebootPolling() override;

    void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // "RebootPolling" exactly; any other method raises EKLUnsupportedException.
    void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    virtual void RebootPolling(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    // A poll thread's sub-instance answered / the thread ended with `exception` (taken over).
    virtual void PostRecv(CKLRebootPollingRecvThread* thread);
    virtual void PostException(CKLRebootPollingRecvThread* thread, EKLException* exception);
    virtual CKLRebootPollingRecvThread* GetWaitInstance(CKLModuleInstance* sub);
    virtual void getParams(CKLModuleInstance* instance, CKLModuleParamCollection* params);

    int GetMaxTimeout() const { return m_maxTimeout; }
    int GetAllElapsedTime() const { return m_allElapsedTime; }
    int GetWaitInstanceTimeout() const { return m_waitInstanceTimeout; }
    // The cycle time-out for `total` milliseconds spent: the first entry whose threshold is
    // negative or above the total; 10000 when none matches; never above maxTimeout.
    int GetCycleTimeout(int total) const;

private:
    virtual CKLRebootPollingRecvThread* getWaitInstanceThread(CKLModuleInstance* sub);
    void removeAllThread();
    void setTimeoutList(const CKLString& text);

    std::unique_ptr<TKLThreadTable<CKLRebootPollingRecvThread>> m_threads;
    int m_maxTimeout;
    int m_allElapsedTime;
    std::vector<std::pair<int, int>> m_timeoutList;
    int m_waitInstanceTimeout;
    IKLFunctionListener* m_listener;
    CKLModuleController* m_controller;
    CKLModuleInstance* m_instance;
    CKLModuleParamCollection* m_params;
    std::atomic<CKLSemaphore*> m_callSemaphore;
    // Two threads may report at once; the return value is written under this lock.
    CKLThreadSync m_resultLock;
};
