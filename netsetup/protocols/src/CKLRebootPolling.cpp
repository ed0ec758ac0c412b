// The reboot-polling module's instance object.
#include <netsetup/protocols/CKLRebootPolling.h>

#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/protocols/CKLRebootPollingRecvThread.h>

#include "TKLThreadTable.h"

#include <string>

#define KL_RP_TAG "KLMDRebootPolling"
#define KL_RP_FILE "KLRebootPolling"

CKLRebootPolling::CKLRebootPolling()
    : m_threads(std::make_unique<TKLThreadTable<CKLRebootPollingRecvThread>>()), m_maxTimeout(0), m_allElapsedTime(0),
      m_waitInstanceTimeout(0), m_listener(nullptr), m_controller(nullptr), m_instance(nullptr), m_params(nullptr), m_callSemaphore(nullptr)
{
}

CKLRebootPolling::~CKLRebootPolling() { removeAllThread(); }

void CKLRebootPolling::DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*)
{
    KL_TRY { removeAllThread(); }
    KL_TRANSLATE(KL_RP_TAG, KL_RP_FILE)
}

void CKLRebootPolling::CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, KL_RP_TAG, KL_RP_FILE);
        if (params->GetMethodName() != "RebootPolling")
            KL_THROW(EKLUnsupportedException, KL_RP_TAG, KL_RP_FILE, params->GetMethodName());
        RebootPolling(instance, params);
    }
    KL_TRANSLATE(KL_RP_TAG, KL_RP_FILE)
}

void CKLRebootPolling::setTimeoutList(const CKLString& text)
{
    m_timeoutList.clear();
    std::string all = static_cast<const char*>(text);
    size_t start = 0;
    for (;;) {
        size_t bar = all.find('|', start);
        std::string piece = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        size_t comma = piece.find(',');
        if (comma != std::string::npos)
            m_timeoutList.emplace_back(CKLString(piece.substr(0, comma).c_str()).ToInt32(0),
                                       CKLString(piece.substr(comma + 1).c_str()).ToInt32(0));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

int CKLRebootPolling::GetCycleTimeout(int total) const
{
    int cycle = 10000;
    for (const auto& [threshold, timeout] : m_timeoutList) {
        if (threshold < 0 || total < threshold) {
            cycle = timeout;
            break;
        }
    }
    return cycle > m_maxTimeout ? m_maxTimeout : cycle;
}

void CKLRebootPolling::getParams(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    CKLModInstanceInfo* info = instance->GetInstanceInfo();
    CKLModuleController* controller = params->GetModuleController();
    CKLString module = info ? info->GetModuleName() : CKLString();
    CKLString name = info ? info->GetName() : CKLString();
    auto number = [&](const char* key, int fallback) {
        int value = fallback;
        CKLString text;
        if (controller && controller->GetConst(key, text, module, name))
            value = text.ToInt32(fallback);
        if (CKLModuleParam* param = params->GetAt(key))
            value = param->ToInt32(value);
        return value;
    };
    m_maxTimeout = number("maxTimeout", 300000);
    m_waitInstanceTimeout = number("waitInstanceTimeout", 10000);
    CKLString list("-1,10");
    if (controller)
        controller->GetConst("timeoutList", list, module, name);
    if (CKLModuleParam* param = params->GetAt("timeoutList"))
        list = param->ToString("");
    m_allElapsedTime = 0;
    if (CKLModuleParam* param = params->GetAt("allElapsedTime"))
        m_allElapsedTime = param->ToInt32(0);
    setTimeoutList(list);
}

void CKLRebootPolling::RebootPolling(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        getParams(instance, params);
        m_instance = instance;
        m_params = params;
        m_listener = params->GetListener();
        m_controller = params->GetModuleController();
        CKLSemaphore called;
        {
            CKLObjectLock hold(this);
            if (!m_listener && called.Create(1, 0))
                m_callSemaphore = &called;
            else
                m_callSemaphore = nullptr;
        }
        const bool synchronous = m_callSemaphore.load() != nullptr;
        try {
            for (auto it = instance->Iterator(); !it.IsDone(); it.Next()) {
                CKLModuleInstance* sub = it.Current();
                CKLRebootPollingRecvThread* waitFor = getWaitInstanceThread(sub);
                m_threads->Start(this, sub, new CKLRebootPollingRecvThread(this, instance, params, sub, waitFor));
            }
        } catch (...) {
            // No thread may go on against a call that ended, nor point at its semaphore.
            removeAllThread();
            CKLObjectLock hold(this);
            m_callSemaphore = nullptr;
            throw;
        }
        if (!synchronous)
            return;
        int waited = called.Wait(m_maxTimeout < 0 ? 0 : m_maxTimeout);
        removeAllThread();
        {
            CKLObjectLock hold(this);
            m_callSemaphore = nullptr;
        }
        if (waited != 0)
            KL_THROW(EKLTimeoutException, KL_RP_TAG, KL_RP_FILE);
        if (instance->IsStop())
            KL_THROW(EKLStopFunctionException, KL_RP_TAG, KL_RP_FILE);
    }
    KL_TRANSLATE(KL_RP_TAG, KL_RP_FILE)
}

CKLRebootPollingRecvThread* CKLRebootPolling::getWaitInstanceThread(CKLModuleInstance* sub)
{
    CKLModInstanceInfo* info = sub ? sub->GetInstanceInfo() : nullptr;
    CKLString name;
    if (!info || !m_controller || !m_controller->GetConst("waitInstance", name, info->GetModuleName(), info->GetName()))
        return nullptr;
    for (auto it = m_instance->Iterator(); !it.IsDone(); it.Next()) {
        CKLModInstanceInfo* other = it.Current()->GetInstanceInfo();
        if (other && other->GetLocalName().Compare(name) == 0)
            return GetWaitInstance(it.Current());
    }
    return nullptr;
}

CKLRebootPollingRecvThread* CKLRebootPolling::GetWaitInstance(CKLModuleInstance* sub)
{
    return m_threads->Find(sub);
}

void CKLRebootPolling::PostRecv(CKLRebootPollingRecvThread* thread)
{
    {
        CKLThreadLock hold(&m_resultLock);
        hold.Lock();
        m_params->GetReturn().Set(thread->GetSubInstance()->GetName());
    }
    if (m_listener && m_controller)
        m_controller->PostCallbackDone(thread->GetSubInstance(), m_params, m_params->GetTarget());
    if (CKLSemaphore* called = m_callSemaphore.load())
        called->Post();
}

void CKLRebootPolling::PostException(CKLRebootPollingRecvThread* thread, EKLException* exception)
{
    if (m_listener && m_controller)
        m_controller->PostCallbackException(thread->GetSubInstance(), m_params, m_params->GetTarget(), exception);
    else
        exception->Destroy();
}

void CKLRebootPolling::Stop(CKLModuleInstance*, CKLModuleParamCollection*)
{
    KL_TRY
    {
        if (m_listener) {
            removeAllThread();
            if (m_controller)
                m_controller->PostCallbackStop(m_instance, m_params, m_params ? m_params->GetTarget() : nullptr);
            return;
        }
        CKLObjectLock hold(this);
        if (CKLSemaphore* called = m_callSemaphore.load())
            called->Post();
    }
    KL_TRANSLATE(KL_RP_TAG, KL_RP_FILE)
}

void CKLRebootPolling::removeAllThread() { m_threads->EndAll(this); }
