// One poll thread of the reboot-polling module: cycles of its sub-instance's send and receive
// methods until the sub-instance's condition holds, the poll's limit passes or its end is asked.
#pragma once

#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>

class CKLModuleController;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLRebootPolling;

class CKLRebootPollingRecvThread : public CKLThread {
public:
    // `waitFor`, when given, is the thread of the sub-instance this one's "waitInstance" names: an
    // answer of that thread within "waitInstanceTimeout" stands for this one's.
    CKLRebootPollingRecvThread(CKLRebootPolling* owner, CKLModuleInstance* instance, CKLModuleParamCollection* params,
                               CKLModuleInstance* sub, CKLRebootPollingRecvThread* waitFor);
    ~CKLRebootPollingRecvThread() override;

    void OnThread(void* argument) override;
    CKLModuleInstance* GetSubInstance() const { return m_sub; }
    // Posted once when the cycles ended without an exception.
    CKLSemaphore& GetCompletion() { return m_completion; }

private:
    // True when the condition held; false when the end was asked for.
    bool poll();

    CKLRebootPolling* m_owner;
    CKLModuleInstance* m_instance;
    CKLModuleInstance* m_sub;
    CKLModuleParamCollection* m_params;
    CKLModuleController* m_controller;
    CKLRebootPollingRecvThread* m_waitFor;
    CKLSemaphore m_completion;
};
