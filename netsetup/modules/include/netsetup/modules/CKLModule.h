// A module driver: one object per kind of module, registered by name in the module controller,
// initialised once and asked to make and unmake the instance objects of its kind.
//
// The driver counts the instance objects it has made and not yet unmade, so the controller never
// terminates a driver that instances still use.
#pragma once

#include <netsetup/core/CKLString.h>

#include <atomic>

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
    virtual void Initialize();
    virtual void Terminate();
    virtual IKLModInstanceIF* CreateInstance();
    virtual void DestroyInstance(IKLModInstanceIF* object);
    virtual int GetPacketCount(const char* listName) const;
    virtual bool IsInit() const { return m_init; }
    int GetLiveInstanceCount() const { return m_live.load(); }

protected:
    virtual void onInitialize() {}
    virtual void onTerminate() {}
    virtual IKLModInstanceIF* onNew() = 0;
    virtual void onDelete(IKLModInstanceIF* object) = 0;

private:
    bool m_init;
    CKLString m_name;
    std::atomic<int> m_live;
};
