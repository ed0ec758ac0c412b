// One poll thread of the reboot-polling module.
#include <netsetup/protocols/CKLRebootPollingRecvThread.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/protocols/CKLRebootPolling.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <new>

// Runs one sub-instance's send and receive methods in cycles until a condition script accepts the
// result, the time limit runs out or the thread is asked to end. OnThread drives poll, then waits
// for another thread's completion if it was given one, and posts its own completion before it
// reports. Success reaches the owner through PostRecv, an exception through PostException.
CKLRebootPollingRecvThread::CKLRebootPollingRecvThread(CKLRebootPolling* owner, CKLModuleInstance* instance,
                                                       CKLModuleParamCollection* params, CKLModuleInstance* sub,
                                                       CKLRebootPollingRecvThread* waitFor)
    : m_owner(owner), m_instance(instance), m_sub(sub), m_params(params),
      m_controller(params ? params->GetModuleController() : nullptr), m_waitFor(waitFor)
{
    // A missing instance counts as 1 and a count of 0 or less is raised to 1, so Create is not
    // given less than 1.
    int count = instance ? instance->GetCount() : 1;
    m_completion.Create(count > 0 ? count : 1, 0);
}

CKLRebootPollingRecvThread::~CKLRebootPollingRecvThread() = default;

void CKLRebootPollingRecvThread::OnThread(void*)
{
    try {
        bool reported = poll();
        if (m_waitFor) {
            // A negative timeout becomes 0. When the wait yields 0, this thread's own success is
            // not reported.
            int wait = m_owner->GetWaitInstanceTimeout();
            if (m_waitFor->GetCompletion().Wait(wait < 0 ? 0 : wait) == 0)
                reported = false;
        }
        // Posted even when poll gave false, and only after this thread's own wait, so threads
        // chained through m_waitFor are let go in order.
        m_completion.Post();
        if (reported)
            m_owner->PostRecv(this);
    } catch (EKLException* e) {
        m_owner->PostException(this, e);
    } catch (std::bad_alloc&) {
        m_owner->PostException(this, new EKLMemoryAllocException("KLMDRebootPolling", "KLRebootPollingRecvThread", __LINE__));
    } catch (std::exception& e) {
        m_owner->PostException(
            this, new EKLUnexpectedException("KLMDRebootPolling", "KLRebootPollingRecvThread", __LINE__, e.what()));
    } catch (...) {
        m_owner->PostException(this, new EKLUnexpectedException("KLMDRebootPolling", "KLRebootPollingRecvThread", __LINE__));
    }
}

// Returns false only when the end was requested. Running out of time is thrown outside the inner
// try, so it leaves the loop and OnThread hands it to the owner.
bool CKLRebootPollingRecvThread::poll()
{
    using namespace std::chrono;
    CKLModInstanceInfo* info = m_sub ? m_sub->GetInstanceInfo() : nullptr;
    if (!info || !m_params || !m_controller)
        KL_THROW(EKLNullObjectException, "KLMDRebootPolling", "KLRebootPollingRecvThread");
    CKLModuleParamCollection* subParams = m_sub->GetParams();
    *subParams = *m_params;
    CKLString sendMethod = info->GetMethod();
    CKLString recvMethod = info->GetMethodRecv();
    CKLModuleParam* timeout = subParams->GetParam("timeout", true);
    CKLString condition;
    m_controller->GetConst("condition", condition, info->GetModuleName(), info->GetName());

    // The limit is measured on the clock from one start, so cycles of any length use it up.
    platform::Clock& clock = platform::Clock::current();
    const auto start = clock.now();
    const int limit = m_owner->GetMaxTimeout();
    for (;;) {
        if (IsRequestEnd())
            return false;
        int elapsed = static_cast<int>(duration_cast<milliseconds>(clock.now() - start).count());
        // The limit is checked between cycles only: with a limit of 5000 a cycle still starts at
        // 4999 ms, and at 5000 the exception is raised.
        if (limit - elapsed < 1)
            KL_THROW(EKLTimeoutException, "KLMDRebootPolling", "KLRebootPollingRecvThread");
        timeout->Set(m_owner->GetCycleTimeout(m_owner->GetAllElapsedTime() + elapsed));
        bool ok = false;
        try {
            subParams->SetMethodName(sendMethod);
            m_sub->CallMethod();
            subParams->SetMethodName(recvMethod);
            m_sub->CallMethod();
            ok = m_controller->ExecScript(condition, m_sub, m_params, nullptr);
        } catch (EKLTimeoutException* e) {
            // A timeout in either call or in the script ends just this cycle, and the next one
            // sends again.
            e->Destroy();
            continue;
        }
        if (ok)
            return true;
    }
}
