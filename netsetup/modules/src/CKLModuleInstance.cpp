// A running module instance and its chain.
#include <netsetup/modules/CKLModuleInstance.h>

#include "KLFirstFailure.h"

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLObjectLock.h>


CKLModuleInstance::CKLModuleInstance() : CKLModuleInstance(nullptr) {}

CKLModuleInstance::CKLModuleInstance(CKLCMApi* api)
    : CKLApiObject(api), m_module(nullptr), m_target(nullptr), m_object(nullptr), m_stop(false), m_info(nullptr),
      m_name(KL_CHARSET_UTF8), m_moduleName(KL_CHARSET_UTF8)
{
    m_params.SetTargetInstance(this);
}

CKLModuleInstance::~CKLModuleInstance() { RemoveAll(); }

CKLModuleInstance* CKLModuleInstance::onNew(const CKLString&) { return new CKLModuleInstance(); }

void CKLModuleInstance::Destroy()
{
    KL_TRY
    {
        if (CKLModuleController* controller = getModuleController())
            controller->DeleteModuleInstance(this);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleInstance")
}

void CKLModuleInstance::requireRunnable()
{
    CKLObjectLock hold(this);
    if (!m_object)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleInstance");
    if (m_stop)
        KL_THROW(EKLStopFunctionException, "KLCMApi", "KLModuleInstance");
}

IKLStream* CKLModuleInstance::GetSendStream()
{
    requireRunnable();
    return m_object->GetSendStream();
}

IKLStream* CKLModuleInstance::GetRecvStream()
{
    requireRunnable();
    return m_object->GetRecvStream();
}

void CKLModuleInstance::SetLastPacketStatus(KLCM_PACKET_STATUS status)
{
    requireRunnable();
    m_object->SetLastPacketStatus(status);
}

void CKLModuleInstance::CallMethod()
{
    KL_TRY
    {
        requireRunnable();
        CKLModuleController* controller = m_params.GetModuleController();
        if (controller && m_info)
            controller->ExecScript(m_info->GetOnStartMethod(), this, &m_params, nullptr);
        m_object->CallMethod(this, &m_params);
        if (controller && m_info)
            controller->ExecScript(m_info->GetOnEndMethod(), this, &m_params, nullptr);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleInstance")
}

void CKLModuleInstance::Stop()
{
    KL_TRY
    {
        CKLObjectLock hold(this);
        if (!hold.IsHeld() || m_stop)
            return;
        if (!m_object)
            KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleInstance");
        // A sub-instance that fails to stop does not keep the rest of the chain running.
        KLFirstFailure failures;
        for (auto it = Iterator(); !it.IsDone(); it.Next())
            failures.Run([&] { it.Current()->Stop(); });
        m_stop = true;
        failures.Run([&] { m_object->Stop(this, &m_params); });
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleInstance")
}

void CKLModuleInstance::SetInstanceIF(IKLModInstanceIF* object)
{
    CKLObjectLock hold(this);
    if (hold.IsHeld())
        m_object = object;
}

IKLModInstanceIF* CKLModuleInstance::GetInstanceIF()
{
    CKLObjectLock hold(this);
    return hold.IsHeld() ? m_object : nullptr;
}

bool CKLModuleInstance::IsStop()
{
    CKLObjectLock hold(this);
    return hold.IsHeld() && m_stop;
}

void CKLModuleInstance::SetStop(bool stop)
{
    CKLObjectLock hold(this);
    if (hold.IsHeld())
        m_stop = stop;
}

CKLModuleInstance* CKLModuleInstance::GetFirstSubInstance() const { return m_list.empty() ? nullptr : m_list.front(); }

CKLModuleInstance& CKLModuleInstance::operator=(const CKLModuleInstance& other)
{
    if (&other == this)
        return *this;
    CKLApiObject::operator=(other);
    m_module = other.m_module;
    m_object = other.m_object;
    m_stop = other.m_stop;
    m_info = other.m_info;
    m_name = other.m_name;
    m_moduleName = other.m_moduleName;
    m_params = other.m_params;
    return *this;
}

void CKLModuleInstance::setTarget(CKLTarget* target)
{
    CKLObjectLock hold(this);
    if (hold.IsHeld())
        m_target = target;
}

CKLTarget* CKLModuleInstance::getTarget()
{
    CKLObjectLock hold(this);
    return hold.IsHeld() ? m_target : nullptr;
}

void CKLModuleInstance::createInstance(IKLModInstanceIF* object, CKLModInstanceInfo* info,
                                       CKLModuleParamCollection* params)
{
    KL_TRY
    {
        m_object = object;
        if (params)
            m_params = *params;
        m_info = info;
        if (info) {
            m_module = info->GetModule();
            m_name = info->GetName();
            m_moduleName = info->GetModuleName();
        }
        if (object)
            object->CreateInstance(this, &m_params);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleInstance")
}

void CKLModuleInstance::destroyInstance()
{
    KL_TRY
    {
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return;
        // Every object of the chain is released even when one teardown fails; the first failure
        // passes on afterwards.
        KLFirstFailure failures;
        for (auto it = Iterator(); !it.IsDone(); it.Next())
            failures.Run([&] { it.Current()->destroyInstance(); });
        IKLModInstanceIF* object = m_object;
        m_object = nullptr;
        if (object && m_module)
            failures.Run([&] { m_module->DestroyInstance(object, this, &m_params); });
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleInstance")
}

void CKLModuleInstance::forgetInstanceInfo()
{
    CKLObjectLock hold(this);
    for (auto it = Iterator(); !it.IsDone(); it.Next())
        it.Current()->forgetInstanceInfo();
    m_info = nullptr;
    m_module = nullptr;
}
