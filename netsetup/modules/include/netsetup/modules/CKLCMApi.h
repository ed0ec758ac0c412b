// The module API: the one object through which the network-setup engine reaches the module
// framework. It embeds the module controller and forwards to it; of its own it has the start-up
// and shut-down translation, the probe shortcut, the version and the registration of the built-in
// module drivers. The owner calls Terminate before destroying it.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLModuleController.h>

class CKLCMApiConfig;
class CKLMargeConditionList;
class CKLModule;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLProperty;
class CKLPropertyCollection;
class CKLSubnetInfoList;
class CKLTarget;
class CKLTargetList;
class IKLCustomCallbackIF;
class IKLFunctionListener;

class CKLCMApi {
public:
    CKLCMApi();
    virtual ~CKLCMApi();
    CKLCMApi(const CKLCMApi&) = delete;
    CKLCMApi& operator=(const CKLCMApi&) = delete;

    virtual void LockOptions();
    virtual void UnlockOptions();
    virtual CKLSubnetInfoList* GetSubnetInfoList();
    virtual CKLMargeConditionList* GetMargeConditionList();
    virtual CKLProperty* GetOptions();
    virtual void SetConst(const char* name, const char* value, const char* moduleName, const char* instanceName);
    // The constant's text, or an empty text when none is found.
    virtual CKLString GetConst(const char* name, const char* moduleName, const char* instanceName);
    virtual void SetModuleCraeteFlag(const char* moduleName, bool create);
    virtual void SetModuleInstanceCraeteFlag(const char* instanceName, bool create);
    virtual CKLTarget* CreateTarget();
    virtual CKLTargetList* CreateTargetList();
    virtual CKLProperty* CreateProperty(CKLProperty* parent);
    virtual CKLPropertyCollection* CreatePropertyCollection(CKLProperty* owner);
    virtual void PostCallbackUser(CKLModuleInstance* instance, CKLTarget* target, KLCallbackFunc function, int code,
                                  void* user, EKLException* exception);
    virtual void PostCallbackUser(CKLCallbackInfo* info);
    // Drops the queued user records of that parameter and every later one until
    // UnlockCallbackInfo lifts the mark.
    virtual void RemoveUserCallbackInfo(void* user);
    // Runs the discovery function (by default instance "Probe" with packet list "Probe") over the
    // target list; EKLInvalidParamException without a listener.
    virtual CKLModuleInstance* Probe(IKLFunctionListener* listener, CKLTargetList* list, const char* packetListName,
                                     const char* instanceName, CKLModuleParamCollection* params);
    virtual int GetPacketCount(const char* functionName, const char* packetListName) const;
    // 1.0; EKLInvalidParamException (nothing written) when a pointer is missing.
    virtual void GetVersion(unsigned char* major, unsigned char* minor);
    virtual bool DispatchCallback(int waitMilliseconds);
    // The registry owns the driver from then on.
    virtual void AddModuleStaticLibrary(const char* moduleName, CKLModule* module);
    virtual CKLModuleController* getModuleController() { return &m_controller; }
    virtual const CKLModuleController* getModuleController() const { return &m_controller; }

    // The configuration may be null (the present one stays), and so may the custom callback.
    void Initialize(CKLCMApiConfig* config, IKLCustomCallbackIF* custom);
    void Terminate();
    // Registers the engine's built-in module drivers through AddModuleStaticLibrary; the owner of the
    // framework names it in the configuration (CKLCMApiConfig::SetModuleLibraries). Defined by the
    // protocol modules, where the drivers are.
    static void InitializeModuleLibraries(CKLCMApi& api);

private:
    CKLModuleController m_controller;
};
