// A queued callback record.
#include <netsetup/modules/CKLCallbackInfo.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleInstance.h>

CKLCallbackInfo::CKLCallbackInfo(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target,
                                 KLCallbackFunc function, int code, void* user, EKLException* exception)
    : m_instance(std::move(instance)), m_target(target), m_function(function), m_code(code), m_user(user),
      m_exception(exception)
{
}

CKLCallbackInfo::~CKLCallbackInfo() { EKLException::Destroy(m_exception); }
