// The module controller: start-up and shut-down, the driver registry, the module mapping, the
// constants, the instance chains and the factories.
#include <netsetup/modules/CKLModuleController.h>

#include "KLFirstFailure.h"

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLPropertyCollection.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/CKLTargetList.h>
#include <netsetup/modules/IKLCustomCallbackIF.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <exception>
#include <vector>

namespace {

CKLString constKey(const char* name, const char* moduleName, const char* instanceName)
{
    CKLString key(KL_CHARSET_UTF8);
    if (instanceName && *instanceName) {
        key = "_ins_.";
        key += instanceName;
    } else if (moduleName && *moduleName) {
        key = "_mod_.";
        key += moduleName;
    } else {
        key = "_com_..";
    }
    key += ".";
    key += name;
    return key;
}

// Holds the constants lock for one scope.
class ConstLock {
public:
    explicit ConstLock(CKLThreadSync& sync) : m_sync(sync), m_held(sync.Lock()) {}
    ~ConstLock()
    {
        if (m_held)
            m_sync.Unlock();
    }
    bool IsHeld() const { return m_held; }

private:
    CKLThreadSync& m_sync;
    bool m_held;
};

void collectChain(CKLModuleInstance* instance, std::vector<CKLModuleInstance*>& chain)
{
    chain.push_back(instance);
    for (auto it = instance->Iterator(); !it.IsDone(); it.Next())
        collectChain(it.Current(), chain);
}

void destroyQuietly(EKLException* e) { EKLException::Destroy(e); }

} // namespace

CKLModuleController::CKLModuleController()
    : m_initialized(false), m_propertyRoot(nullptr), m_custom(nullptr), m_options(nullptr)
{
    m_factories = {newTargetFunc,     newTargetListFunc,   newPropertyFunc,   newPropertyCollectionFunc,
                   deleteTargetFunc,  deleteTargetListFunc, deletePropertyFunc, deletePropertyCollectionFunc};
    m_semaphore.Create(2147483647, 0);
}

CKLModuleController::~CKLModuleController()
{
    if (m_options) {
        CKLProperty* options = m_options;
        m_options = nullptr;
        try {
            DeleteProperty(options);
        } catch (EKLException* e) {
            destroyQuietly(e);
        }
    }
    m_queue.RemoveAll();
    for (auto& entry : m_modules)
        delete entry.second;
}

// Start-up and shut-down.

void CKLModuleController::Initialize(CKLCMApi* api, CKLCMApiConfig* config, IKLCustomCallbackIF* custom)
{
    CKLObjectLock hold(this);
    if (!hold.IsHeld() || m_initialized)
        return;
    KL_TRY
    {
        // What a failed start-up left behind is dropped, so a retry reads the definitions afresh
        // instead of failing again on the records it made.
        discardDefinitions();
        SetApi(api);
        m_custom = custom;
        if (config)
            m_config = *config;
        adoptHooks(m_config.GetHooks());
        if (api && m_config.GetModuleLibraries())
            m_config.GetModuleLibraries()(*api);
        loadDefinitions();
        keepPropertyRoot(GetDocument("PropertyRoot", false));
        analyzesScripts();
        CKLXmlDocument* mapping = GetDocument("ModuleMapping", false);
        if (CKLXmlElement* root = mapping ? mapping->GetRootElement() : nullptr)
            analyzesModuleMappingElements(nullptr, &m_infoRoot, root, nullptr);
        m_initialized = true;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::adoptHooks(const KLFactoryHooks& hooks)
{
    auto adopt = [](auto& slot, auto hook) {
        if (hook)
            slot = hook;
    };
    adopt(m_factories.newTarget, hooks.newTarget);
    adopt(m_factories.newTargetList, hooks.newTargetList);
    adopt(m_factories.newProperty, hooks.newProperty);
    adopt(m_factories.newPropertyCollection, hooks.newPropertyCollection);
    adopt(m_factories.deleteTarget, hooks.deleteTarget);
    adopt(m_factories.deleteTargetList, hooks.deleteTargetList);
    adopt(m_factories.deleteProperty, hooks.deleteProperty);
    adopt(m_factories.deletePropertyCollection, hooks.deletePropertyCollection);
}

void CKLModuleController::loadDefinitions()
{
    if (m_config.GetDefineData() && m_config.GetDefineDataSize() >= 1) {
        m_loader.Load(m_config.GetDefineData(), m_config.GetDefineDataSize());
        return;
    }
    const CKLString& path = m_config.GetDefineFilePath();
    if (path.GetLength() > 0 && CKLFileUtility::IsExist(path, KLFU_EXIST_ANY)) {
        m_loader.Load(path);
        return;
    }
    if (m_config.GetFileListName().GetLength() > 0)
        m_loader.LoadFiles(m_config.GetPathInfo(), m_config.GetFileListName());
}

void CKLModuleController::discardDefinitions()
{
    m_infoIndex.clear();
    m_infoRoot.RemoveAll();
    {
        ConstLock constants(m_constLock);
        m_defineConsts.clear();
    }
    m_loader.Clear();
    m_propertyRoot = nullptr;
}

void CKLModuleController::keepPropertyRoot(CKLXmlDocument* document)
{
    m_propertyRoot = nullptr;
    CKLXmlElement* root = document ? document->GetRootElement() : nullptr;
    if (!root)
        return;
    auto copy = std::make_unique<CKLXmlDocument>();
    CKLXmlElement* element = copy->CreateElement(root->GetTagName());
    copy->AppendChild(element);
    *element = *root;
    m_propertyRoot = copy.get();
    m_propertyRoots.push_back(std::move(copy));
}

void CKLModuleController::releaseLiveChains()
{
    std::set<CKLModuleInstance*> chains;
    {
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return;
        chains.swap(m_liveChains);
        for (CKLModuleInstance* instance : chains)
            removeCallbackInfo(instance, nullptr, nullptr);
    }
    // Outside the lock: stopping joins module threads that may be posting.
    for (CKLModuleInstance* instance : chains) {
        try {
            instance->Stop();
        } catch (EKLException* e) {
            destroyQuietly(e);
        }
        try {
            instance->destroyInstance();
        } catch (EKLException* e) {
            destroyQuietly(e);
        }
        instance->forgetInstanceInfo();
        UnlockCallbackInfo(instance, nullptr, nullptr);
    }
}

void CKLModuleController::Terminate()
{
    KL_TRY
    {
        // Chains still alive give their instance objects back before their drivers go; their
        // handles stay their owners', who may still Destroy them.
        releaseLiveChains();
        CKLObjectLock hold(this);
        if (!hold.IsHeld())
            return;
        m_queue.RemoveAll();
        RemoveAllModuleStaticLibraries();
        discardDefinitions();
        {
            ConstLock constants(m_constLock);
            m_runtimeConsts.clear();
        }
        m_initialized = false;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::LockOptions()
{
    KL_TRY
    {
        if (!Lock())
            KL_THROW(EKLLockException, "KLStd", "KLLockableObject");
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::UnlockOptions()
{
    KL_TRY
    {
        if (!Unlock())
            KL_THROW(EKLUnlockException, "KLStd", "KLLockableObject");
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLProperty* CKLModuleController::GetOptions()
{
    KL_TRY
    {
        ConstLock hold(m_constLock);
        if (!hold.IsHeld())
            return nullptr;
        if (!m_options) {
            CKLProperty* root = CreateProperty(nullptr);
            if (!root)
                KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModuleController");
            m_options = root;
        }
        return m_options;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

// The registry.

void CKLModuleController::AddModuleStaticLibrary(const char* moduleName, CKLModule* module)
{
    KL_TRY
    {
        if (!moduleName || !module)
            return;
        CKLString key(moduleName);
        auto found = m_modules.find(key);
        if (found != m_modules.end() && found->second != module) {
            // A displaced driver is terminated and freed, so it never outlives its registration.
            CKLModule* old = found->second;
            found->second = module;
            CKLModuleParamCollection params;
            params.SetModuleController(this);
            try {
                old->Terminate(&params);
            } catch (EKLException* e) {
                destroyQuietly(e);
            }
            delete old;
        } else {
            m_modules[key] = module;
        }
        module->SetModuleName(moduleName);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::RemoveAllModuleStaticLibraries()
{
    KL_TRY
    {
        CKLModuleParamCollection params;
        params.SetModuleController(this);
        std::map<CKLString, CKLModule*> modules;
        modules.swap(m_modules);
        KLFirstFailure failures;
        for (auto& entry : modules) {
            failures.Run([&] { entry.second->Terminate(&params); });
            delete entry.second;
        }
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLModule* CKLModuleController::getModule(const char* moduleName)
{
    KL_TRY
    {
        auto found = m_modules.find(CKLString(moduleName ? moduleName : ""));
        if (found == m_modules.end())
            return nullptr;
        initModule(found->second);
        return found->second;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::initModule(CKLModule* module)
{
    KL_TRY
    {
        if (!module || module->IsInit())
            return;
        CKLModuleParamCollection params;
        params.SetModuleController(this);
        module->Initialize(&params);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLModInstanceInfo* CKLModuleController::getModInstanceInfo(const char* name) const
{
    KL_TRY
    {
        auto found = m_infoIndex.find(CKLString(name ? name : ""));
        return found == m_infoIndex.end() ? nullptr : found->second;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

CKLXmlDocument* CKLModuleController::GetDocument(const char* name, bool create)
{
    return m_loader.GetDocument(name, create);
}

void CKLModuleController::SetModuleCraeteFlag(const char* moduleName, bool create)
{
    CKLString name(moduleName ? moduleName : "");
    if (create)
        m_disabledModules.erase(name);
    else
        m_disabledModules.insert(name);
}

void CKLModuleController::SetModuleInstanceCraeteFlag(const char* instanceName, bool create)
{
    CKLString name(instanceName ? instanceName : "");
    if (create)
        m_disabledInstances.erase(name);
    else
        m_disabledInstances.insert(name);
}

bool CKLModuleController::CheckCreateInstance(CKLModInstanceInfo* info)
{
    if (!info)
        return false;
    return !m_disabledModules.count(info->GetModuleName()) && !m_disabledInstances.count(info->GetLocalName()) &&
           !m_disabledInstances.count(info->GetName());
}

// The module mapping.

void CKLModuleController::AnalyzeModuleMapping(CKLXmlElement* root)
{
    CKLObjectLock hold(this);
    analyzesModuleMappingElements(nullptr, &m_infoRoot, root, nullptr);
}

void CKLModuleController::analyzesModuleMappingElements(CKLModule* module, CKLModInstanceInfo* parent,
                                                        IKLXmlNode* node, const char* kind)
{
    KL_TRY
    {
        CKLXmlNodeList* nodes = node ? node->GetChildNodes() : nullptr;
        if (!nodes)
            return;
        CKLString kindText(kind ? kind : "");
        for (int i = 0; i < nodes->GetCount(); ++i) {
            IKLXmlNode* child = nodes->Item(i);
            if (!child || child->GetNodeType() != 1)
                continue;
            auto* element = static_cast<CKLXmlElement*>(child);
            CKLString name = element->GetAttribute("name");
            CKLString tag = element->GetNodeName();
            if (tag.Compare("Module") == 0) {
                if (CKLModule* found = getModule(name))
                    analyzesModuleMappingElements(found, nullptr, element, "Module");
            } else if (tag.Compare("Instance") == 0 && parent) {
                CKLModule* found = getModule(element->GetAttribute("module"));
                if (!found)
                    continue;
                CKLString fullName = parent->GetName();
                if (fullName.GetLength() > 0)
                    fullName += ".";
                fullName += name;
                CKLModInstanceInfo* info = parent->Add(fullName);
                info->SetLocalName(name);
                m_infoIndex[fullName] = info;
                info->Initialize(element);
                info->SetModule(found);
                analyzesModuleMappingElements(found, info, element, "Instance");
            } else if (tag.Compare("Const") == 0 && name.GetLength() > 0) {
                CKLString moduleName(KL_CHARSET_UTF8);
                CKLString instanceName(KL_CHARSET_UTF8);
                if (kindText.Compare("Module") == 0 && module)
                    moduleName = module->GetModuleName();
                else if (kindText.Compare("Instance") == 0 && parent)
                    instanceName = parent->GetName();
                CKLString value = element->GetAttribute("value");
                int length = value.GetLength();
                if (length >= 3 && value[0] == '%' && value[length - 1] == '%') {
                    CKLString found(KL_CHARSET_UTF8);
                    if (GetConst(value.SubString(1, length - 2), found, nullptr, nullptr))
                        value = found;
                }
                ConstLock constants(m_constLock);
                m_defineConsts[constKey(name, moduleName, instanceName)] = value;
            }
        }
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

// Instance chains.

CKLModuleInstance* CKLModuleController::CreateModuleInstance(CKLTarget* target, const char* functionName,
                                                             CKLModuleParamCollection* params)
{
    KL_TRY
    {
        CKLModInstanceInfo* info = m_infoRoot.GetAt(functionName ? functionName : "");
        if (!info)
            KL_THROW(EKLNotExistException, "KLCMApi", "KLModuleController", functionName ? functionName : "");
        CKLModuleParamCollection working;
        if (params)
            working = *params;
        working.SetModuleController(this);
        working.SetTarget(target);
        CKLModuleInstance* instance = info->CreateInstance(&working, nullptr);
        if (!instance)
            return nullptr;
        {
            CKLObjectLock hold(this);
            m_liveChains.insert(instance);
        }
        instance->setTarget(target);
        if (target)
            target->addModuleInstance(instance);
        CKLModuleParamCollection* own = instance->GetParams();
        if (params)
            *own = *params;
        own->SetModuleController(this);
        own->SetRootInstance(instance);
        own->SetTarget(target);
        own->SetFunctionName(functionName);
        own->SetMethodName(info->GetMethod());
        return instance;
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::DeleteModuleInstance(CKLModuleInstance* instance)
{
    KL_TRY
    {
        if (!instance)
            KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleController");
        // Every instance of the chain is marked, so neither the root nor a sub-instance posting
        // with its own pointer reaches a listener once teardown has begun.
        std::vector<CKLModuleInstance*> chain;
        collectChain(instance, chain);
        {
            CKLObjectLock hold(this);
            if (hold.IsHeld()) {
                for (CKLModuleInstance* member : chain)
                    removeCallbackInfo(member, nullptr, nullptr);
                m_liveChains.erase(instance);
            }
        }
        // The target is left outside the controller's lock: a target holds its own lock while it
        // stops its instances, and a stopping instance may post, which takes the controller's.
        detachFromTarget(instance);
        KLFirstFailure failures;
        // A chain whose objects are already released has nothing left to stop.
        failures.Run([&] {
            if (instance->GetInstanceIF())
                instance->Stop();
        });
        failures.Run([&] { instance->destroyInstance(); });
        for (CKLModuleInstance* member : chain)
            UnlockCallbackInfo(member, nullptr, nullptr);
        delete instance;
        failures.RaiseIfAny();
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

void CKLModuleController::detachFromTarget(CKLModuleInstance* instance)
{
    // The target is read and announced under the instance's lock, which a stopping target takes to
    // detach the instance, so a target that DeleteTarget is releasing waits for this detach.
    CKLTarget* target = nullptr;
    {
        CKLObjectLock hold(instance);
        target = instance->getTarget();
        if (target) {
            std::lock_guard<std::mutex> detaching(m_detachMutex);
            ++m_detaching[target];
        }
    }
    if (!target)
        return;
    target->removeModuleInstance(instance);
    {
        std::lock_guard<std::mutex> detaching(m_detachMutex);
        if (--m_detaching[target] == 0)
            m_detaching.erase(target);
    }
    m_detached.notify_all();
}

void CKLModuleController::awaitDetaches(CKLTarget* target)
{
    std::unique_lock<std::mutex> detaching(m_detachMutex);
    m_detached.wait(detaching, [&] { return m_detaching.count(target) == 0; });
}

int CKLModuleController::GetPacketCount(const char* functionName, const char* packetListName) const
{
    CKLModInstanceInfo* info = m_infoRoot.GetAt(functionName ? functionName : "");
    return info ? info->GetPacketCount(packetListName) : 0;
}

CKLModuleInstance* CKLModuleController::ExecFunction(CKLTarget* target, const char* functionName,
                                                     const char* packetListName, IKLFunctionListener* listener,
                                                     IKLProgressListener* progress, CKLTargetList* list,
                                                     CKLModuleParamCollection* params, CKLStreamCollection* streams,
                                                     const char* templateName)
{
    CKLModuleInstance* instance = CreateModuleInstance(target, functionName, params);
    if (!instance)
        return nullptr;
    try {
        CKLModuleParamCollection* own = instance->GetParams();
        own->SetTargetList(list);
        own->SetStreamCollection(streams);
        own->SetListener(listener);
        own->SetProgressListener(progress);
        own->SetTemplateName(templateName);
        own->SetCallPacketListName(packetListName);
        own->GetParam("packetListName", true)->Set(packetListName ? packetListName : "", KL_CHARSET_UTF8);
        if (templateName)
            own->GetParam("templateName", true)->Set(templateName, KL_CHARSET_UTF8);
        instance->CallMethod();
        // With a listener the modules' own threads go on writing the root's return value, and the
        // result reaches the caller by callback; reading it here would race with them.
        if (params && !listener)
            params->GetReturn() = own->GetReturn();
    } catch (...) {
        // The chain goes; should that fail too, its failure replaces the first, which is released.
        std::exception_ptr teardown;
        try {
            instance->Destroy();
        } catch (...) {
            teardown = std::current_exception();
        }
        if (!teardown)
            throw;
        try {
            throw;
        } catch (EKLException* first) {
            first->Destroy();
        } catch (...) {
        }
        std::rethrow_exception(teardown);
    }
    if (listener)
        return instance;
    KL_TRY { instance->Destroy(); }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
    return nullptr;
}

// Constants.

void CKLModuleController::SetConst(const char* name, const char* value, const char* moduleName,
                                   const char* instanceName)
{
    KL_TRY
    {
        ConstLock hold(m_constLock);
        if (!hold.IsHeld())
            return;
        if (!name || !*name)
            KL_THROW(EKLInvalidParamException, "KLCMApi", "KLModuleController");
        CKLString key = constKey(name, moduleName, instanceName);
        if (value)
            m_runtimeConsts[key] = CKLString(value);
        else
            m_runtimeConsts.erase(key);
    }
    KL_TRANSLATE("KLCMApi", "KLModuleController")
}

bool CKLModuleController::GetConst(const char* name, CKLString& value, const char* moduleName,
                                   const char* instanceName)
{
    ConstLock hold(m_constLock);
    if (!hold.IsHeld())
        return false;
    if (!name || !*name)
        KL_THROW(EKLInvalidParamException, "KLCMApi", "KLModuleController");
    CKLString module(moduleName ? moduleName : "");
    if (instanceName && *instanceName) {
        CKLString key = constKey(name, nullptr, instanceName);
        if (findConst(key, value))
            return true;
        if (module.GetLength() == 0)
            if (CKLModInstanceInfo* info = getModInstanceInfo(instanceName))
                if (info->GetModule())
                    module = info->GetModule()->GetModuleName();
    }
    if (module.GetLength() > 0) {
        CKLString key = constKey(name, module, nullptr);
        if (findConst(key, value))
            return true;
    }
    CKLString key = constKey(name, nullptr, nullptr);
    return findConst(key, value);
}

bool CKLModuleController::findConst(CKLString& key, CKLString& value)
{
    auto found = m_runtimeConsts.find(key);
    if (found == m_runtimeConsts.end()) {
        found = m_defineConsts.find(key);
        if (found == m_defineConsts.end())
            return false;
    }
    value = found->second;
    return true;
}
