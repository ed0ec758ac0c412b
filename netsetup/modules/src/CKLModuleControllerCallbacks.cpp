// The module controller's queue of results: posting, removal marks and dispatch.
#include <netsetup/modules/CKLModuleController.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/IKLCustomCallbackIF.h>

CKLCallbackInfo* CKLModuleController::pushCallbackInfo(KL_CALLBACK_TYPE type, CKLModuleInstance* instance,
                                                       CKLModuleParamCollection* params, CKLTarget* target,
                                                       EKLException* exception, bool marge, const char* event,
                                                       int value, KLCallbackFunc function, int code, void* user,
                                                       CKLCallbackInfo* info)
{
    CKLModuleInstance* root = params ? params->GetRootInstance() : nullptr;
    bool refused = (instance && m_removedInstances.count(instance)) || (root && m_removedInstances.count(root)) ||
                   (target && m_removedTargets.count(target));
    if (refused) {
        if (info)
            delete info;
        else
            EKLException::Destroy(exception);
        return nullptr;
    }
    if (info) {
        m_queue.Push(info);
        m_semaphore.Post();
        return nullptr;
    }
    CKLCallbackInfo* record = nullptr;
    KL_TRY
    {
        record = m_queue.Add();
        record->SetCallbackType(type);
        record->SetInstance(instance);
        record->SetApi(GetApi());
        record->SetTarget(target);
        record->SetParams(params);
        record->SetMarge(marge);
        record->SetException(exception);
        record->SetProgressEvent(event);
        record->SetProgressValue(value);
        record->SetUserCallback(function, code, user);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
    m_semaphore.Post();
    return record;
}

void CKLModuleController::PostCallbackUser(CKLModuleInstance* instance, CKLTarget* target, KLCallbackFunc function,
                                           int code, void* user, EKLException* exception)
{
    CKLObjectLock hold(this);
    if (!hold.IsHeld())
        return;
    if (user && m_removedUsers.count(user)) {
        EKLException::Destroy(exception);
        return;
    }
    pushCallbackInfo(KL_CALLBACK_USER, instance, nullptr, target, exception, false, nullptr, 0, function, code, user,
                     nullptr);
}

void CKLModuleController::PostCallbackUser(CKLCallbackInfo* info)
{
    if (!info)
        return;
    CKLObjectLock hold(this);
    if (!hold.IsHeld())
        return;
    void* user = info->GetCallbackParam();
    if (user && m_removedUsers.count(user)) {
        delete info;
        return;
    }
    pushCallbackInfo(info->GetCallbackType(), info->GetInstance(), nullptr, info->GetTarget(), nullptr, false, nullptr,
                     0, nullptr, 0, nullptr, info);
}

void CKLModuleController::postRecord(KL_CALLBACK_TYPE type, CKLModuleInstance* instance,
                                     CKLModuleParamCollection* params, CKLTarget* target, EKLException* exception,
                                     bool marge, const char* event, int value)
{
    CKLObjectLock hold(this);
    if (!hold.IsHeld()) {
        EKLException::Destroy(exception);
        return;
    }
    pushCallbackInfo(type, instance, params, target, exception, marge, event, value, nullptr, 0, nullptr, nullptr);
}

void CKLModuleController::PostCallbackProbe(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                            CKLTarget* target, bool marge)
{
    postRecord(KL_CALLBACK_PROBE, instance, params, target, nullptr, marge, nullptr, 0);
}

void CKLModuleController::PostCallbackDone(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                           CKLTarget* target)
{
    postRecord(KL_CALLBACK_DONE, instance, params, target, nullptr, false, nullptr, 0);
}

void CKLModuleController::PostCallbackStop(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                           CKLTarget* target)
{
    postRecord(KL_CALLBACK_STOP, instance, params, target, nullptr, false, nullptr, 0);
}

void CKLModuleController::PostCallbackTimeout(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                              CKLTarget* target)
{
    postRecord(KL_CALLBACK_TIMEOUT, instance, params, target, nullptr, false, nullptr, 0);
}

void CKLModuleController::PostCallbackProgress(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                               CKLTarget* target, const char* event, int value)
{
    postRecord(KL_CALLBACK_PROGRESS, instance, params, target, nullptr, false, event, value);
}

void CKLModuleController::PostCallbackException(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                                CKLTarget* target, EKLException* exception)
{
    postRecord(KL_CALLBACK_EXCEPTION, instance, params, target, exception, false, nullptr, 0);
}

bool CKLModuleController::DispatchCallback(int waitMilliseconds)
{
    if (waitMilliseconds != 0)
        m_semaphore.Wait(waitMilliseconds);
    CKLCallbackInfo* info = nullptr;
    {
        CKLObjectLock hold(this);
        if (hold.IsHeld()) {
            info = m_queue.Pop();
            if (waitMilliseconds != 0 && m_queue.GetCount() > 0 && m_semaphore.GetTokenCount() <= 0)
                m_semaphore.Post();
        }
    }
    if (!info)
        return false;
    if (m_custom) {
        m_custom->OnCallback(info);
        return true;
    }
    KL_TRY
    {
        try {
            info->Callback();
        } catch (...) {
            delete info;
            throw;
        }
        delete info;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
    return true;
}

void CKLModuleController::removeCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    m_queue.RemoveCallbackInfo(instance, target, user);
    if (m_custom)
        m_custom->OnRemoveCallbackInfo(instance, target, user);
    if (instance)
        m_removedInstances.insert(instance);
    if (target)
        m_removedTargets.insert(target);
    if (user)
        m_removedUsers.insert(user);
}

void CKLModuleController::RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    CKLObjectLock hold(this);
    if (hold.IsHeld())
        removeCallbackInfo(instance, target, user);
}

void CKLModuleController::UnlockCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    CKLObjectLock hold(this);
    if (!hold.IsHeld())
        return;
    if (instance)
        m_removedInstances.erase(instance);
    if (target)
        m_removedTargets.erase(target);
    if (user)
        m_removedUsers.erase(user);
}

int CKLModuleController::GetQueuedCallbackCount()
{
    CKLObjectLock hold(this);
    return m_queue.GetCount();
}
