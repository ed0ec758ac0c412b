// A module driver: one object per kind of module, registered by name in the module controller,
// initialised on its first lookup and asked to make and unmake the instance objects of its kind.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLModInstanceInfo;
class CKLModuleInstance;
class CKLModuleParamCollection;
class IKLModInstanceIF;

class CKLModule {
public:
    CKLModule();
    virtual ~CKLModule();
    CKLModule(const CKLModule&) = delete;
    CKLModule& operator=(const CKLModule&) = delete;

    virtual void SetModuleName(const char* name);
    virtual CKLString GetModuleName() const;
    // Runs onInitialize once; a failure leaves the driver uninitialised, so a later call retries.
    virtual void Initialize(CKLModuleParamCollection* params);
    // Runs onTerminate whatever the flag, then clears it.
    virtual void Terminate(CKLModuleParamCollection* params);
    // The object onNew makes; EKLMemoryAllocException when it makes none.
    virtual IKLModInstanceIF* CreateInstance(CKLModInstanceInfo* info, CKLModuleParamCollection* params);
    // The object's own DestroyInstance, then onDelete (also when the first fails);
    // EKLNullObjectException for a null object or instance.
    virtual void DestroyInstance(IKLModInstanceIF* object, CKLModuleInstance* instance,
                                 CKLModuleParamCollection* params);
    virtual int GetPacketCount(const char* listName) const;
    virtual bool IsInit() const { return m_init; }

protected:
    virtual void onInitialize(CKLModuleParamCollection* params) { (void)params; }
    virtual void onTerminate(CKLModuleParamCollection* params) { (void)params; }
    virtual IKLModInstanceIF* onNew() = 0;
    virtual void onDelete(IKLModInstanceIF* object) = 0;

private:
    bool m_init;
    CKLString m_name;
};
