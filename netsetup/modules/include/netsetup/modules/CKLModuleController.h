// The module controller: the registry of module drivers by name, their initialisation and
// termination, module instances made from them, and the queue of callbacks that module threads
// post and the dispatching thread delivers.
//
// Threads: any thread may post; DispatchCallback runs the callbacks on the thread that calls it,
// outside the queue's lock, so a callback may post again. Waits read the platform clock.
//
// Lock order: a target list's lock comes before the controller's lock (a list destroys its targets
// under its own lock, which reaches DeleteTarget), so the controller never calls into a list while
// it holds its own lock.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLMargeConditionList.h>
#include <netsetup/modules/CKLModInstanceInfo.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

class CKLModule;
class CKLModuleController;
class CKLTargetList;
class CKLXmlElement;
class IKLXmlNode;

using KLNewTargetFunc = CKLTarget* (*)(CKLModuleController* controller);
using KLDeleteTargetFunc = void (*)(CKLModuleController* controller, CKLTarget* target);
using KLNewTargetListFunc = CKLTargetList* (*)(CKLModuleController* controller);
using KLDeleteTargetListFunc = void (*)(CKLModuleController* controller, CKLTargetList* list);

class CKLModuleController : public CKLLockableObject {
public:
    CKLModuleController();
    ~CKLModuleController() override;
    CKLModuleController(const CKLModuleController&) = delete;
    CKLModuleController& operator=(const CKLModuleController&) = delete;

    // Takes ownership of the driver; a second driver of one name replaces nothing and is refused
    // with EKLInvalidParamException (and destroyed).
    void AddModuleStaticLibrary(const char* name, CKLModule* module);
    CKLModule* GetModule(const char* name) const;
    // Initialises every driver in registration order. A failure terminates the drivers already
    // initialised and passes on, so a later Initialize starts afresh.
    void Initialize();
    // Drops the queued callbacks (and the instances only they kept) and terminates the drivers;
    // refuses with EKLInvalidCallException while instances made from them still live, leaving the
    // drivers initialised.
    void Terminate();
    bool IsInitialized() const { return m_initialized; }
    // An instance made for a target is attached to it until the target stops it or it goes.
    std::shared_ptr<CKLModuleInstance> CreateInstance(const char* moduleName, const char* instanceName,
                                                      CKLTarget* target = nullptr);

    // The "PropertyRoot" element that shapes the trees of the targets made here (borrowed).
    void SetPropertyRootDefinition(CKLXmlElement* definition) { m_propertyRoot = definition; }
    CKLXmlElement* GetPropertyRootDefinition() const { return m_propertyRoot; }
    // Hooks of null leave CreateTarget / CreateTargetList answering null.
    void SetNewDeleteTargetFunc(KLNewTargetFunc create, KLDeleteTargetFunc destroy);
    void SetNewDeleteTargetListFunc(KLNewTargetListFunc create, KLDeleteTargetListFunc destroy);
    // A new target bound to this controller; EKLMemoryAllocException when the hook gives none.
    CKLTarget* CreateTarget();
    // Drops the target's callbacks (and those posted while it goes), takes it out of its list
    // unless `keepListMembership`, stops it and releases it through the hook.
    void DeleteTarget(CKLTarget* target, bool keepListMembership);
    CKLTargetList* CreateTargetList();
    // Destroys every target still in the list, then the list.
    void DeleteTargetList(CKLTargetList* list);
    CKLMargeConditionList* GetMargeConditionList() { return &m_margeConditions; }

    // Reads a "ModuleMapping" root element into the instance-information tree, its index and the
    // constants; "Module" and "Instance" naming unregistered drivers are skipped with their content.
    void AnalyzeModuleMapping(CKLXmlElement* root);
    const CKLModInstanceInfo& GetModInstanceInfoRoot() const { return m_infoRoot; }
    // Builds the chain of a top-level mapping instance, depth first in document order, and attaches
    // its top instance to the target when one is given; EKLNotExistException for another name.
    std::shared_ptr<CKLModuleInstance> CreateModuleInstance(CKLTarget* target, const char* functionName);
    // The record of a full instance name, or null.
    CKLModInstanceInfo* GetModInstanceInfo(const char* fullName) const;
    // Constants by scope: an instance name picks the instance scope, else a module name the module
    // scope, else the common one. False when none is stored.
    bool GetConst(const char* name, const char* module, const char* instance, CKLString& value) const;
    void SetConst(const char* name, const char* module, const char* instance, const char* value);

    void PostCallbackUser(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target, KLCallbackFunc function,
                          int code, void* user, EKLException* exception);
    // Delivers one queued callback, waiting at most `waitMilliseconds` (negative: for ever) for
    // one; false when none came.
    bool DispatchCallback(int waitMilliseconds);
    // Drops queued callbacks naming any of the given non-null instance, target or user value, and
    // drops later posts naming them until UnlockCallbackInfo lifts the mark.
    void RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);
    void UnlockCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);
    size_t GetQueuedCallbackCount() const;

private:
    std::map<std::string, std::unique_ptr<CKLModule>> m_modules;
    std::deque<std::string> m_order;
    bool m_initialized;
    mutable std::mutex m_queueLock;
    std::condition_variable_any m_queued;
    std::deque<std::unique_ptr<CKLCallbackInfo>> m_queue;
    std::set<const void*> m_removedInstances;
    std::set<const void*> m_removedTargets;
    std::set<const void*> m_removedUsers;
    CKLXmlElement* m_propertyRoot;
    KLNewTargetFunc m_newTarget;
    KLDeleteTargetFunc m_deleteTarget;
    KLNewTargetListFunc m_newTargetList;
    KLDeleteTargetListFunc m_deleteTargetList;
    CKLMargeConditionList m_margeConditions;
    void analyzesModuleMappingElements(CKLModule* module, CKLModInstanceInfo* parent, IKLXmlNode* node,
                                       const char* kind);
    CKLModInstanceInfo m_infoRoot;
    std::map<std::string, CKLModInstanceInfo*> m_infoIndex;
    mutable std::mutex m_constLock;
    std::map<std::string, std::string> m_constants;
};
