// One device the engine talks to: its property tree, its credentials, a client tag, the module
// instances attached to it and the target list that last added it.
//
// Its lock guards the attached instances (Stop, ToTraceStringProperties and the attach calls take
// it); users of the tree take it around their own work. A target's lock comes before an
// instance's. Targets made by the module controller are bound to its module API; operations that
// reach the controller (Destroy, ExecFunction) need that binding. An unbound target grows a plain
// tree.
#pragma once

#include <atomic>

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/modules/CKLApiObject.h>
#include <netsetup/modules/CKLObjectLock.h>

#include <condition_variable>
#include <mutex>
#include <vector>

class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLProperty;
class CKLStreamCollection;
class CKLTargetList;
class IKLFunctionListener;
class IKLProgressListener;

class CKLTarget : public CKLLockableObject, public CKLApiObject {
public:
    explicit CKLTarget(CKLCMApi* api = nullptr);
    ~CKLTarget() override;
    CKLTarget(const CKLTarget&) = delete;
    // Hands the target to the controller's DeleteTarget; true: the caller sees to the list itself.
    virtual void Destroy(bool keepListMembership);
    virtual void Clear();
    virtual void ResetModify();
    // The controller's ExecFunction for this target; a null packet-list name is the function's.
    virtual CKLModuleInstance* ExecFunction(const char* functionName, const char* packetListName,
                                            IKLFunctionListener* listener, IKLProgressListener* progress,
                                            CKLTargetList* list, CKLModuleParamCollection* params,
                                            CKLStreamCollection* streams, const char* templateName);
    // Made on first use: the controller's tree of the definitions, or a plain node unbound.
    virtual CKLProperty* GetRootProperty();
    virtual CKLTargetList* GetTargetList() const { return m_targetList; }
    // Merges the source's tree into this one (the source's values win); nothing else changes.
    virtual void Marge(const CKLTarget& source);
    // Copies tree and tag, never credentials, binding, list or instances.
    virtual void Assign(const CKLTarget& source);
    virtual CKLTarget& operator=(const CKLTarget& source);
    using CKLApiObject::operator=;
    virtual void* GetObject() { return this; }
    virtual void SetTag(void* tag) { m_tag = tag; }
    virtual void* GetTag() const { return m_tag; }
    // Stops every attached instance and detaches it.
    virtual void Stop();
    virtual void SetUserName(const char* name);
    virtual const CKLString& GetUserName() const { return m_userName; }
    virtual void SetPassword(const char* password);
    virtual const CKLString& GetPassword() const { return m_password; }
    virtual void SetNewPassword(const char* password);
    virtual const CKLString& GetNewPassword() const { return m_newPassword; }
    // The prefix (with a line feed when not empty) and the tree's trace; credentials never appear.
    virtual CKLString ToTraceStringProperties(const char* prefix);
    int GetModuleInstanceCount();

    // Called by the module controller and the target list.
    virtual void onDestroy() {}
    virtual void addModuleInstance(CKLModuleInstance* instance);
    virtual void removeModuleInstance(CKLModuleInstance* instance);
    void setTargetList(CKLTargetList* list) { m_targetList = list; }

protected:
    virtual void onAssign(void* sourceObject) { (void)sourceObject; }

private:
    std::vector<CKLModuleInstance*> m_instances;
    // Instances Stop has detached and is stopping outside the lock; a deletion of one of them waits
    // here until its stop is over (a leaf lock).
    std::mutex m_stoppingMutex;
    std::condition_variable m_stoppingDone;
    std::vector<CKLModuleInstance*> m_stopping;
    // Made on first use, possibly by two threads at once: the making runs under the target lock.
    std::atomic<CKLProperty*> m_root;
    CKLTargetList* m_targetList;
    void* m_tag;
    CKLString m_userName;
    CKLString m_password;
    CKLString m_newPassword;
};
