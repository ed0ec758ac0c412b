// A module instance and its chain.
#include <netsetup/modules/CKLModuleInstance.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/IKLModInstanceIF.h>

CKLModuleInstance::CKLModuleInstance(const char* name, CKLModule* module)
    : m_name(name ? name : ""), m_module(module), m_object(nullptr), m_stop(false), m_target(nullptr)
{
    if (!m_module)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleInstance");
    m_object = m_module->CreateInstance();
}

CKLModuleInstance::~CKLModuleInstance()
{
    if (CKLTarget* target = m_target.load())
        target->removeModuleInstance(this);
    m_subs.clear();
    m_module->DestroyInstance(m_object);
}

void CKLModuleInstance::CallMethod(const char* method, CKLTarget* target)
{
    if (m_stop)
        KL_THROW(EKLStopFunctionException, "KLCMApi", "KLModuleInstance");
    m_object->CallMethod(this, method, target);
}

void CKLModuleInstance::Stop()
{
    m_stop = true;
    m_object->Stop(this);
    for (auto& sub : m_subs)
        sub->Stop();
}
