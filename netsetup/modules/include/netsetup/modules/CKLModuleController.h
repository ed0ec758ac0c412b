// The module controller: the registry of module drivers by name, the communication definitions
// and the module mapping read from them, the constants, the instance chains made from the
// mapping, the queue of results that module threads post and the dispatching thread delivers, and
// the factories of targets, target lists, properties and property collections.
//
// Threads: any thread may post; DispatchCallback delivers on the thread that calls it, one record
// per call, with no lock held, so a listener may post, remove or delete again.
//
// Locks: a target list's or a target's lock may be held when the controller's object lock is
// taken (a list destroys targets, a stopping instance posts), never the other way round: the
// controller enters no list and no target while it holds its lock. A target's lock comes before an
// instance's; the constants lock comes after the object lock, never before it.
//
// Lifetime: a record for an instance or a target is removed, and later posts for it dropped, from
// the moment its deletion starts until its memory is released, so no delivered record points at
// freed memory. Terminate releases the instance objects of chains still alive before it
// terminates their drivers.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/modules/CKLApiObject.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLCallbackInfoList.h>
#include <netsetup/modules/CKLMargeConditionList.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/xml-script/CKLDefineLoader.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CKLModule;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLProperty;
class CKLPropertyCollection;
class CKLScriptParams;
class CKLStreamCollection;
class CKLTarget;
class CKLTargetList;
class CKLXmlDocument;
class CKLXmlElement;
class IKLCustomCallbackIF;
class IKLFunctionListener;
class IKLProgressListener;
class IKLXmlNode;

class CKLModuleController : public CKLLockableObject, public CKLApiObject {
public:
    CKLModuleController();
    ~CKLModuleController() override;
    CKLModuleController(const CKLModuleController&) = delete;
    CKLModuleController& operator=(const CKLModuleController&) = delete;

    // Copies the configuration and its hooks, registers the built-in drivers, loads the
    // definitions (data, else an existing container path, else the file list) and analyses the
    // module mapping. A failure leaves the controller uninitialised and a later call starts again.
    virtual void Initialize(CKLCMApi* api, CKLCMApiConfig* config, IKLCustomCallbackIF* custom);
    // Drops the queue, releases live chains' instance objects, terminates and frees the drivers,
    // the mapping, the constants and the definitions.
    virtual void Terminate();
    bool IsInitialized() const { return m_initialized; }
    virtual void LockOptions();
    virtual void UnlockOptions();
    virtual CKLMargeConditionList* GetMargeConditionList() { return &m_margeConditions; }
    // The options root, made through the new-property hook on first use.
    virtual CKLProperty* GetOptions();

    // Runs a top-level mapping instance for the target. Without a function listener the chain is
    // destroyed before the call returns (null); with one the caller owns the returned root.
    virtual CKLModuleInstance* ExecFunction(CKLTarget* target, const char* functionName, const char* packetListName,
                                            IKLFunctionListener* listener, IKLProgressListener* progress,
                                            CKLTargetList* list, CKLModuleParamCollection* params,
                                            CKLStreamCollection* streams, const char* templateName);
    // Builds the chain of a top-level mapping instance, depth first, and attaches it to the
    // target; EKLNotExistException for another name, null when the creation switches refuse it.
    virtual CKLModuleInstance* CreateModuleInstance(CKLTarget* target, const char* functionName,
                                                    CKLModuleParamCollection* params);
    virtual bool CheckCreateInstance(CKLModInstanceInfo* info);
    virtual void SetModuleCraeteFlag(const char* moduleName, bool create);
    virtual void SetModuleInstanceCraeteFlag(const char* instanceName, bool create);
    // Stops, releases and frees a top-level instance and its chain.
    virtual void DeleteModuleInstance(CKLModuleInstance* instance);
    virtual int GetPacketCount(const char* functionName, const char* packetListName) const;

    // A new target bound to the API; EKLMemoryAllocException when the hook makes none.
    virtual CKLTarget* CreateTarget();
    // Drops the target's records (and those posted while it goes), takes it out of its list
    // unless `keepListMembership`, stops it and releases it through the hook.
    virtual void DeleteTarget(CKLTarget* target, bool keepListMembership);
    virtual CKLTargetList* CreateTargetList();
    // Destroys every target still in the list, then the list.
    virtual void DeleteTargetList(CKLTargetList* list);
    virtual CKLProperty* CreateProperty(CKLProperty* parent);
    virtual void DeleteProperty(CKLProperty* property);
    virtual CKLPropertyCollection* CreatePropertyCollection(CKLProperty* owner);
    virtual void DeletePropertyCollection(CKLPropertyCollection* collection);

    // Run-time constants: an instance name picks the instance scope, else a module name the
    // module scope, else the common one; a null value removes the run-time entry.
    virtual void SetConst(const char* name, const char* value, const char* moduleName, const char* instanceName);
    // Instance, then module (given, or the mapping's module of the instance), then common scope;
    // run-time constants hide definition constants. `value` is written only on a hit.
    virtual bool GetConst(const char* name, CKLString& value, const char* moduleName, const char* instanceName);

    virtual CKLXmlDocument* GetDocument(const char* name, bool create);
    // Registers (or replaces) the driver under the name and names it; the registry owns it. A
    // null name or driver registers nothing.
    virtual void AddModuleStaticLibrary(const char* moduleName, CKLModule* module);
    virtual void RemoveAllModuleStaticLibraries();

    // Delivers (or hands to the custom callback) at most one record; false when none was queued.
    virtual bool DispatchCallback(int waitMilliseconds);
    virtual void PostCallbackUser(CKLModuleInstance* instance, CKLTarget* target, KLCallbackFunc function, int code,
                                  void* user, EKLException* exception);
    virtual void PostCallbackUser(CKLCallbackInfo* info);
    virtual void PostCallbackProbe(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLTarget* target,
                                   bool marge);
    virtual void PostCallbackDone(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLTarget* target);
    virtual void PostCallbackStop(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLTarget* target);
    virtual void PostCallbackTimeout(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLTarget* target);
    virtual void PostCallbackProgress(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLTarget* target,
                                      const char* event, int value);
    // The queue owns the exception from then on (destroyed at once when the post is dropped).
    virtual void PostCallbackException(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                       CKLTarget* target, EKLException* exception);
    // Drops queued records naming any of the non-null arguments and marks them, so later posts
    // naming them are dropped until UnlockCallbackInfo.
    virtual void RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);
    virtual void UnlockCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);

    // Runs a script of the definitions against the instance: true for an empty name, false for a
    // name the definitions lack.
    virtual bool ExecScript(const char* scriptName, CKLModuleInstance* instance, CKLModuleParamCollection* params,
                            const CKLScriptParams* scriptParams);
    // Whether the definitions hold a script of that name.
    bool HasScript(const char* scriptName);
    // Run-time constants first, then the definitions'; the caller holds the constants lock.
    virtual bool findConst(CKLString& key, CKLString& value);

    CKLSubnetInfoList* GetSubnetInfoList() { return &m_subnets; }
    // The tree shaped by the "PropertyRoot" definition, made through the property hooks.
    CKLProperty* CreatePropertyTree();
    // Reads a "ModuleMapping" root element into the mapping tree, its index and the constants,
    // as Initialize does with the document of the definitions (for clients that build mappings).
    void AnalyzeModuleMapping(CKLXmlElement* root);
    const CKLModInstanceInfo& GetModInstanceInfoRoot() const { return m_infoRoot; }
    int GetQueuedCallbackCount();
    // The driver of that name, initialised on its first lookup; null when none is registered.
    virtual CKLModule* getModule(const char* moduleName);
    virtual CKLModInstanceInfo* getModInstanceInfo(const char* name) const;

    static CKLTarget* newTargetFunc(CKLCMApi* api);
    static CKLTargetList* newTargetListFunc(CKLCMApi* api);
    static CKLProperty* newPropertyFunc(CKLCMApi* api, CKLProperty* parent);
    static CKLPropertyCollection* newPropertyCollectionFunc(CKLCMApi* api, CKLProperty* owner);
    static void deleteTargetFunc(CKLCMApi* api, CKLTarget* target);
    static void deleteTargetListFunc(CKLCMApi* api, CKLTargetList* list);
    static void deletePropertyFunc(CKLCMApi* api, CKLProperty* property);
    static void deletePropertyCollectionFunc(CKLCMApi* api, CKLPropertyCollection* collection);

protected:
    virtual void analyzesModuleMappingElements(CKLModule* module, CKLModInstanceInfo* parent, IKLXmlNode* node,
                                               const char* kind);
    virtual void analyzesScripts() {}
    virtual void initModule(CKLModule* module);
    // Queues a record unless the instance (or its chain's root) or the target is marked removed;
    // the caller holds the object lock.
    virtual CKLCallbackInfo* pushCallbackInfo(KL_CALLBACK_TYPE type, CKLModuleInstance* instance,
                                              CKLModuleParamCollection* params, CKLTarget* target,
                                              EKLException* exception, bool marge, const char* event, int value,
                                              KLCallbackFunc function, int code, void* user, CKLCallbackInfo* info);
    virtual void removeCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);

private:
    // One post of a typed record under the object lock; an exception is destroyed when the lock
    // cannot be taken.
    void postRecord(KL_CALLBACK_TYPE type, CKLModuleInstance* instance, CKLModuleParamCollection* params,
                    CKLTarget* target, EKLException* exception, bool marge, const char* event, int value);
    void adoptHooks(const KLFactoryHooks& hooks);
    void loadDefinitions();
    // The mapping records, their index, the definition constants and the loaded definitions.
    void discardDefinitions();
    // Trees keep pointing into their definition, so each start-up's copy lives as long as the
    // controller, not only until Terminate clears the loader.
    void keepPropertyRoot(CKLXmlDocument* document);
    void releaseLiveChains();
    // Takes a top-level instance off its target; a target being released waits for it.
    void detachFromTarget(CKLModuleInstance* instance);
    void awaitDetaches(CKLTarget* target);

    CKLCMApiConfig m_config;
    bool m_initialized;
    std::map<CKLString, CKLString> m_defineConsts;
    std::map<CKLString, CKLString> m_runtimeConsts;
    std::map<CKLString, CKLModInstanceInfo*> m_infoIndex;
    CKLDefineLoader m_loader;
    CKLXmlDocument* m_propertyRoot;
    std::vector<std::unique_ptr<CKLXmlDocument>> m_propertyRoots;
    CKLModInstanceInfo m_infoRoot;
    std::map<CKLString, CKLModule*> m_modules;
    CKLCallbackInfoList m_queue;
    std::set<CKLTarget*> m_removedTargets;
    std::set<CKLModuleInstance*> m_removedInstances;
    std::set<void*> m_removedUsers;
    IKLCustomCallbackIF* m_custom;
    CKLSemaphore m_semaphore;
    CKLProperty* m_options;
    CKLSubnetInfoList m_subnets;
    CKLMargeConditionList m_margeConditions;
    std::set<CKLString> m_disabledModules;
    std::set<CKLString> m_disabledInstances;
    CKLThreadSync m_constLock;
    KLFactoryHooks m_factories;
    // Top-level chains alive now, so Terminate can release their instance objects first.
    std::set<CKLModuleInstance*> m_liveChains;
    // Targets that deletions of their instances are leaving right now (a leaf lock).
    std::mutex m_detachMutex;
    std::condition_variable m_detached;
    std::map<CKLTarget*, int> m_detaching;
};
