// A function's run over its sub-instances, on the caller's thread or on a thread of its own.
#include <netsetup/modules/CKLExecFunc.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>

namespace {

const char* const kTag = "KLExecFunc";
const char* const kFile = "KLExecFunc";

} // namespace

CKLExecFunc::CKLExecFunc() : m_instance(nullptr), m_params(nullptr), m_controller(nullptr) {}

// A thread must never outlive the object it runs; DestroyInstance has normally ended it already.
CKLExecFunc::~CKLExecFunc()
{
    try {
        CKLThread::End();
    } catch (EKLException* e) {
        e->Destroy();
    }
}

void CKLExecFunc::DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*)
{
    KL_TRY
    {
        End();
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLExecFunc::CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, kTag, kFile);
        const CKLString& method = params->GetMethodName();
        if (method.Compare("ExecFunction") != 0)
            KL_THROW(EKLUnsupportedException, kTag, kFile, method);
        ExecFunction(instance, params);
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLExecFunc::Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, kTag, kFile);
        End();
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLExecFunc::ExecFunction(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, kTag, kFile);
        // The run reads the fields; a second start while it goes on is refused rather than lost
        // or allowed to replace them under it.
        if (m_running.exchange(true))
            KL_THROW(EKLInvalidCallException, kTag, kFile);
        if (!params->GetListener()) {
            // OnThread ends the run whichever way it goes.
            startRun(instance, params);
            OnThread(nullptr);
            return;
        }
        try {
            // A thread whose run has just ended may not have let go yet: joined, so the start
            // below is not ignored.
            if (IsStarted())
                End();
            startRun(instance, params);
            Start(nullptr);
        } catch (...) {
            m_running = false;
            throw;
        }
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLExecFunc::startRun(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    m_instance = instance;
    m_params = params;
    m_controller = params->GetModuleController();
    // On the thread the run must not read the function's collection: the caller goes on with it
    // (its end script, the copy of its return value) as soon as ExecFunction returns.
    try {
        m_runParams = *params;
    } catch (...) {
        m_running = false;
        throw;
    }
}

bool CKLExecFunc::timeoutEndsRun(CKLModuleInstance* instance, bool defaultValue)
{
    CKLModInstanceInfo* info = instance->GetInstanceInfo();
    if (!info || !m_controller)
        return defaultValue;
    CKLString text;
    if (!m_controller->GetConst("onTimeout", text, info->GetModuleName(), info->GetName()))
        return defaultValue;
    return text.ToBoolean(defaultValue);
}

void CKLExecFunc::OnThread(void*)
{
    struct EndOfRun {
        std::atomic<bool>& running;
        ~EndOfRun() { running = false; }
    } endOfRun{m_running};
    KL_TRY
    {
        CKLVariant result;
        bool produced = false;
        try {
            runSubInstances(result, produced);
        } catch (EKLException* e) {
            if (produced)
                m_params->GetReturn() = result;
            // On the thread nobody would catch what ends the run: the listener learns of it.
            if (!m_runParams.GetListener())
                throw;
            m_controller->PostCallbackException(m_instance, m_params, m_runParams.GetTarget(), e);
            return;
        } catch (...) {
            if (produced)
                m_params->GetReturn() = result;
            throw;
        }
        if (produced)
            m_params->GetReturn() = result;
    }
    KL_TRANSLATE(kTag, kFile)
}

void CKLExecFunc::runSubInstances(CKLVariant& result, bool& produced)
{
    bool functionEndsOnTimeout = timeoutEndsRun(m_instance, true);
    bool listened = m_runParams.GetListener() != nullptr;
    CKLModuleInstance* previous = nullptr;
    for (CKLModuleInstanceIterator it = m_instance->Iterator(); !it.IsDone(); it.Next()) {
        CKLModuleInstance* sub = it.Current();
        CKLModuleParamCollection* subParams = sub->GetParams();
        *subParams = m_runParams;
        subParams->SetMethodName(sub->GetInstanceInfo()->GetMethod());
        try {
            // The framework stops the sub-instances in order before the function: once the one
            // before is stopped, this one is about to be, and must not start its work first.
            if (previous && previous->IsStop())
                KL_THROW(EKLStopFunctionException, kTag, kFile);
            previous = sub;
            sub->CallMethod();
            result = subParams->GetReturn();
            produced = true;
        } catch (EKLTimeoutException* e) {
            if (timeoutEndsRun(sub, functionEndsOnTimeout))
                throw;
            e->Destroy();
        } catch (EKLException* e) {
            if (!listened)
                throw;
            m_controller->PostCallbackException(m_instance, m_params, m_runParams.GetTarget(), e);
        } catch (...) {
            KL_THROW(EKLUnexpectedException, kTag, kFile);
        }
    }
}
