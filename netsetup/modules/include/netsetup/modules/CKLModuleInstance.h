// One running module instance: the instance object its driver made, its own parameter collection
// and the sub-instances built from its mapping record's children, which it owns (creation order,
// keyed by the records' full names).
//
// A top-level instance is bound to the module API; its owner ends it with Destroy (the
// controller's DeleteModuleInstance), which stops it, releases the instance objects children
// first and frees the chain. Lock order: a target's lock before an instance's, a parent's before a
// sub-instance's.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/TKLStringKeyCollection.h>
#include <netsetup/modules/CKLApiObject.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/IKLModInstanceIF.h>

class CKLModInstanceInfo;
class CKLModule;
class CKLTarget;

class CKLModuleInstance;
using CKLModuleInstanceIterator = TKLObjectListIterator<CKLModuleInstance>;
using CKLModuleInstanceConstIterator = TKLObjectListConstIterator<CKLModuleInstance>;

class CKLModuleInstance
    : public CKLApiObject,
      public CKLLockableObject,
      public TKLStringKeyCollection<CKLModuleInstance, CKLModuleInstanceIterator, CKLModuleInstanceConstIterator> {
public:
    CKLModuleInstance();
    explicit CKLModuleInstance(CKLCMApi* api);
    ~CKLModuleInstance() override;

    using CKLApiObject::operator=;
    // Asks the controller to DeleteModuleInstance this top-level instance; a sub-instance (no API)
    // ends with its parent, so there it does nothing.
    virtual void Destroy();
    // The record's full dotted name and its module name (kept after the records are gone).
    virtual const CKLString& GetName() const { return m_name; }
    virtual const CKLString& GetModuleName() const { return m_moduleName; }
    // EKLNullObjectException without an instance object, EKLStopFunctionException once stopped.
    virtual IKLStream* GetSendStream();
    virtual IKLStream* GetRecvStream();
    // Runs the record's start script, the instance object's CallMethod and the end script.
    virtual void CallMethod();
    // Once: stops the sub-instances, sets the flag, then stops the instance object.
    virtual void Stop();
    virtual void SetLastPacketStatus(KLCM_PACKET_STATUS status);
    virtual void SetInstanceIF(IKLModInstanceIF* object);
    virtual IKLModInstanceIF* GetInstanceIF();
    virtual CKLModInstanceInfo* GetInstanceInfo() const { return m_info; }
    virtual bool IsStop();
    virtual void SetStop(bool stop);
    virtual CKLModuleParamCollection* GetParams() { return &m_params; }
    virtual CKLModuleInstance* GetFirstSubInstance() const;
    virtual CKLModuleInstance& operator=(const CKLModuleInstance& other);
    CKLModule* GetModule() const { return m_module; }

    void setTarget(CKLTarget* target);
    CKLTarget* getTarget();

    // Stores the object and the record, copies the parameters into its own and lets the object
    // build the sub-instances.
    virtual void createInstance(IKLModInstanceIF* object, CKLModInstanceInfo* info, CKLModuleParamCollection* params);
    // Releases the instance objects, sub-instances first; a second call releases nothing.
    virtual void destroyInstance();
    // The controller's Terminate forgets the records while handles may live on.
    void forgetInstanceInfo();

protected:
    void onDelete(CKLModuleInstance* instance) override { delete instance; }
    CKLModuleInstance* onNew(const CKLString& key) override;

private:
    void requireRunnable();

    CKLModule* m_module;
    CKLTarget* m_target;
    IKLModInstanceIF* m_object;
    bool m_stop;
    CKLModInstanceInfo* m_info;
    CKLModuleParamCollection m_params;
    CKLString m_name;
    CKLString m_moduleName;
};
