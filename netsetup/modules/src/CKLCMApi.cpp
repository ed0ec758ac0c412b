// The module API facade.
#include <netsetup/modules/CKLCMApi.h>

#include <netsetup/core/EKLException.h>


CKLCMApi::CKLCMApi() = default;
CKLCMApi::~CKLCMApi() = default;

void CKLCMApi::LockOptions() { m_controller.LockOptions(); }
void CKLCMApi::UnlockOptions() { m_controller.UnlockOptions(); }
CKLSubnetInfoList* CKLCMApi::GetSubnetInfoList() { return m_controller.GetSubnetInfoList(); }
CKLMargeConditionList* CKLCMApi::GetMargeConditionList() { return m_controller.GetMargeConditionList(); }
CKLProperty* CKLCMApi::GetOptions() { return m_controller.GetOptions(); }

void CKLCMApi::SetConst(const char* name, const char* value, const char* moduleName, const char* instanceName)
{
    m_controller.SetConst(name, value, moduleName, instanceName);
}

CKLString CKLCMApi::GetConst(const char* name, const char* moduleName, const char* instanceName)
{
    CKLString value(KL_CHARSET_UTF8);
    m_controller.GetConst(name, value, moduleName, instanceName);
    return value;
}

void CKLCMApi::SetModuleCraeteFlag(const char* moduleName, bool create)
{
    m_controller.SetModuleCraeteFlag(moduleName, create);
}

void CKLCMApi::SetModuleInstanceCraeteFlag(const char* instanceName, bool create)
{
    m_controller.SetModuleInstanceCraeteFlag(instanceName, create);
}

CKLTarget* CKLCMApi::CreateTarget() { return m_controller.CreateTarget(); }
CKLTargetList* CKLCMApi::CreateTargetList() { return m_controller.CreateTargetList(); }
CKLProperty* CKLCMApi::CreateProperty(CKLProperty* parent) { return m_controller.CreateProperty(parent); }
CKLPropertyCollection* CKLCMApi::CreatePropertyCollection(CKLProperty* owner)
{
    return m_controller.CreatePropertyCollection(owner);
}

void CKLCMApi::PostCallbackUser(CKLModuleInstance* instance, CKLTarget* target, KLCallbackFunc function, int code,
                                void* user, EKLException* exception)
{
    m_controller.PostCallbackUser(instance, target, function, code, user, exception);
}

void CKLCMApi::PostCallbackUser(CKLCallbackInfo* info) { m_controller.PostCallbackUser(info); }
void CKLCMApi::RemoveUserCallbackInfo(void* user) { m_controller.RemoveCallbackInfo(nullptr, nullptr, user); }

CKLModuleInstance* CKLCMApi::Probe(IKLFunctionListener* listener, CKLTargetList* list, const char* packetListName,
                                   const char* instanceName, CKLModuleParamCollection* params)
{
    if (!listener)
        KL_THROW(EKLInvalidParamException, "KLCMApi", "KLCMApi");
    CKLModuleInstance* instance = nullptr;
    KL_TRY
    {
        instance = m_controller.ExecFunction(nullptr, instanceName ? instanceName : "Probe",
                                             packetListName ? packetListName : "Probe", listener, nullptr, list, params,
                                             nullptr, nullptr);
    }
    KL_TRANSLATE("KLCMApi", "KLCMApi")
    return instance;
}

int CKLCMApi::GetPacketCount(const char* functionName, const char* packetListName) const
{
    return m_controller.GetPacketCount(functionName, packetListName);
}

void CKLCMApi::GetVersion(unsigned char* major, unsigned char* minor)
{
    if (!major || !minor)
        KL_THROW(EKLInvalidParamException, "KLCMApi", "KLCMApi");
    *major = 1;
    *minor = 0;
}

bool CKLCMApi::DispatchCallback(int waitMilliseconds) { return m_controller.DispatchCallback(waitMilliseconds); }

void CKLCMApi::AddModuleStaticLibrary(const char* moduleName, CKLModule* module)
{
    KL_TRY { m_controller.AddModuleStaticLibrary(moduleName, module); }
    KL_TRANSLATE("KLCMApi", "KLCMApi")
}

void CKLCMApi::Initialize(CKLCMApiConfig* config, IKLCustomCallbackIF* custom)
{
    KL_TRY { m_controller.Initialize(this, config, custom); }
    KL_TRANSLATE("KLCMApi", "KLCMApi")
}

void CKLCMApi::Terminate()
{
    KL_TRY { m_controller.Terminate(); }
    KL_TRANSLATE("KLCMApi", "KLCMApi")
}
