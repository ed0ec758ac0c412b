// The probe module's receive thread: sends, listens, filters, merges and posts.
#include <netsetup/protocols/CKLProbeRecvThread.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/CKLTargetList.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <chrono>
#include <new>

namespace {

int constantOf(CKLModuleController* controller, const char* name, CKLModInstanceInfo* scope, int fallback)
{
    CKLString text;
    if (!controller->GetConst(name, text, scope ? static_cast<const char*>(scope->GetModuleName()) : nullptr,
                              scope ? static_cast<const char*>(scope->GetName()) : nullptr))
        return fallback;
    return text.ToInt32(fallback);
}

// Destroys a working target of the thread however the thread ends.
struct OwnedTarget {
    CKLTarget* target;
    ~OwnedTarget()
    {
        if (target)
            target->Destroy(true);
    }
};

} // namespace

CKLProbeRecvThread::CKLProbeRecvThread(CKLModuleParamCollection* params, CKLModuleInstance* sub)
    : m_sub(sub), m_params(params), m_controller(params ? params->GetModuleController() : nullptr)
{
}

CKLProbeRecvThread::~CKLProbeRecvThread() = default;

void CKLProbeRecvThread::postException(EKLException* exception, CKLTarget* target)
{
    if (m_controller && m_params->GetListener())
        m_controller->PostCallbackException(m_sub, m_params, target, exception);
    else
        exception->Destroy();
}

void CKLProbeRecvThread::OnThread(void*)
{
    try {
        CKLModInstanceInfo* info = m_sub ? m_sub->GetInstanceInfo() : nullptr;
        if (!info || !m_controller || !m_params)
            return;
        CKLModuleParamCollection* subParams = m_sub->GetParams();
        *subParams = *m_params;
        OwnedTarget working{m_controller->CreateTarget()};
        OwnedTarget fresh{m_controller->CreateTarget()};
        if (!working.target || !fresh.target)
            return;
        subParams->SetTarget(working.target);
        probe(working.target, fresh.target);
    } catch (EKLException* e) {
        postException(e, nullptr);
    } catch (std::bad_alloc&) {
        postException(new EKLMemoryAllocException("KLMDProbe", "KLProbeRecvThread", __LINE__), nullptr);
    } catch (...) {
        postException(new EKLUnexpectedException("KLMDProbe", "KLProbeRecvThread", __LINE__), nullptr);
    }
}

void CKLProbeRecvThread::probe(CKLTarget* working, CKLTarget* fresh)
{
    using namespace std::chrono;
    CKLModInstanceInfo* info = m_sub->GetInstanceInfo();
    CKLModuleParamCollection* subParams = m_sub->GetParams();
    CKLString sendMethod = info->GetMethod();
    CKLString recvMethod = info->GetMethodRecv();
    CKLString condition;
    m_controller->GetConst("condition", condition, info->GetModuleName(), info->GetName());
    CKLModuleInstance* root = m_params->GetRootInstance();
    CKLModInstanceInfo* rootInfo = root ? root->GetInstanceInfo() : nullptr;
    const int retryCount = constantOf(m_controller, "Probe_RetryCount", rootInfo, 0);
    const int retryInterval = constantOf(m_controller, "Probe_RetryInterval", rootInfo, 10000);
    const int interval = constantOf(m_controller, "Probe_Interval", nullptr, 10000);
    CKLModuleParam* timeout = subParams->GetParam("timeout", true);

    platform::Clock& clock = platform::Clock::current();
    auto lastSend = clock.now();
    int sends = 0;
    while (!IsRequestEnd()) {
        timeout->Set(interval);
        auto elapsed = duration_cast<milliseconds>(clock.now() - lastSend).count();
        if (sends == 0 || (sends <= retryCount && elapsed >= retryInterval)) {
            subParams->SetMethodName(sendMethod);
            lastSend = clock.now();
            ++sends;
            working->Clear();
            working->Marge(*fresh);
            try {
                m_sub->CallMethod();
            } catch (EKLException* e) {
                postException(e, nullptr);
            } catch (...) {
                postException(new EKLUnexpectedException("KLMDProbe", "KLProbeRecvThread", __LINE__), nullptr);
            }
            elapsed = 0;
        }
        if (sends <= retryCount) {
            elapsed = duration_cast<milliseconds>(clock.now() - lastSend).count();
            long long left = retryInterval - elapsed;
            timeout->Set(static_cast<int>(left <= 0 ? 0 : std::min<long long>(interval, left)));
        }
        try {
            subParams->SetMethodName(recvMethod);
            working->Clear();
            m_sub->CallMethod();
            if (!m_controller->ExecScript(condition, m_sub, m_params, nullptr))
                continue;
            bool merged = false;
            CKLTarget* found = nullptr;
            if (CKLTargetList* list = m_params->GetTargetList()) {
                found = list->MargeOrAddTarget(working, merged);
            } else if (m_params->GetListener()) {
                // Without a list the new target goes to the listener with the record; with no
                // listener either nobody would own it, so none is made.
                found = m_controller->CreateTarget();
                *found = *working;
            }
            if (found && m_params->GetListener())
                m_controller->PostCallbackProbe(m_sub, m_params, found, merged);
        } catch (EKLTimeoutException* e) {
            e->Destroy();
            CKLThread::Sleep(100);
        } catch (EKLStopFunctionException* e) {
            e->Destroy();
            return;
        }
    }
}
