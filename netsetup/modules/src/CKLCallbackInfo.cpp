// A queued result and its delivery.
#include <netsetup/modules/CKLCallbackInfo.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/modules/IKLProgressListener.h>

CKLCallbackInfo::CKLCallbackInfo()
    : m_type(KL_CALLBACK_USER), m_listener(nullptr), m_progressListener(nullptr), m_api(nullptr), m_instance(nullptr),
      m_target(nullptr), m_functionName(KL_CHARSET_UTF8), m_packetListName(KL_CHARSET_UTF8),
      m_moduleName(KL_CHARSET_UTF8), m_instanceName(KL_CHARSET_UTF8), m_templateName(KL_CHARSET_UTF8),
      m_marge(false), m_exception(nullptr), m_progressEvent(KL_CHARSET_UTF8), m_progressValue(0), m_function(nullptr),
      m_code(0), m_user(nullptr)
{
}

CKLCallbackInfo::~CKLCallbackInfo() { EKLException::Destroy(m_exception); }

CKLCallbackInfo& CKLCallbackInfo::operator=(const CKLCallbackInfo& other)
{
    if (&other == this)
        return *this;
    m_type = other.m_type;
    m_listener = other.m_listener;
    m_progressListener = other.m_progressListener;
    m_api = other.m_api;
    m_instance = other.m_instance;
    m_target = other.m_target;
    m_functionName = other.m_functionName;
    m_packetListName = other.m_packetListName;
    m_moduleName = other.m_moduleName;
    m_instanceName = other.m_instanceName;
    m_templateName = other.m_templateName;
    m_marge = other.m_marge;
    m_progressEvent = other.m_progressEvent;
    m_progressValue = other.m_progressValue;
    m_function = other.m_function;
    m_code = other.m_code;
    m_user = other.m_user;
    return *this;
}

void CKLCallbackInfo::SetInstance(CKLModuleInstance* instance)
{
    m_instance = instance;
    if (!instance)
        return;
    m_moduleName = instance->GetModuleName();
    m_instanceName = instance->GetName();
}

void CKLCallbackInfo::SetParams(CKLModuleParamCollection* params)
{
    if (!params)
        return;
    m_functionName = params->GetFunctionName();
    m_packetListName = params->GetCallPacketListName();
    m_listener = params->GetListener();
    m_progressListener = params->GetProgressListener();
    CKLModuleController* controller = params->GetModuleController();
    m_api = controller ? controller->GetApi() : nullptr;
    m_instance = params->GetRootInstance();
}

void CKLCallbackInfo::SetUserCallback(KLCallbackFunc function, int code, void* user)
{
    m_function = function;
    m_code = code;
    m_user = user;
}

void CKLCallbackInfo::Callback()
{
    if (m_type == KL_CALLBACK_USER) {
        if (m_function)
            m_function(m_code, m_user, this);
        return;
    }
    if (m_listener) {
        switch (m_type) {
        case KL_CALLBACK_PROBE:
            m_listener->OnProbe(m_api, m_instance, m_target, this);
            break;
        case KL_CALLBACK_DONE:
            m_listener->OnDone(m_api, m_instance, m_target, this);
            break;
        case KL_CALLBACK_STOP:
            m_listener->OnStop(m_api, m_instance, m_target, this);
            break;
        case KL_CALLBACK_TIMEOUT:
            m_listener->OnTimeout(m_api, m_instance, m_target, this);
            break;
        case KL_CALLBACK_EXCEPTION:
            m_listener->OnException(m_api, m_instance, m_target, this);
            break;
        default:
            break;
        }
    }
    if (m_progressListener && m_type == KL_CALLBACK_PROGRESS)
        m_progressListener->OnProgress(m_api, m_instance, m_target, this);
}
