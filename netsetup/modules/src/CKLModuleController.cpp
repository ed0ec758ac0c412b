// The module registry and the callback queue.
#include <netsetup/modules/CKLModuleController.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/modules/CKLTargetList.h>

#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <platform/core/Clock.h>

#include <chrono>

namespace {

CKLTarget* newTargetFunc(CKLModuleController* controller)
{
    return new CKLTarget(controller->GetPropertyRootDefinition());
}

void deleteTargetFunc(CKLModuleController*, CKLTarget* target) { delete target; }
CKLTargetList* newTargetListFunc(CKLModuleController* controller) { return new CKLTargetList(controller); }
void deleteTargetListFunc(CKLModuleController*, CKLTargetList* list) { delete list; }

std::string constKey(const char* name, const char* module, const char* instance)
{
    if (instance && *instance)
        return std::string("_ins_.") + instance + "." + name;
    if (module && *module)
        return std::string("_mod_.") + module + "." + name;
    return std::string("_com_...") + name;
}

std::shared_ptr<CKLModuleInstance> buildChain(const CKLModInstanceInfo& info)
{
    auto instance = std::make_shared<CKLModuleInstance>(info.GetName(), info.GetModule());
    instance->SetInfo(&info);
    for (auto it = info.ConstIterator(); !it.IsDone(); it.Next())
        instance->AddSubInstance(buildChain(*it.Current()));
    return instance;
}

bool named(const std::set<const void*>& marks, const void* pointer) { return pointer && marks.count(pointer) != 0; }

} // namespace

CKLModuleController::CKLModuleController()
    : m_initialized(false), m_propertyRoot(nullptr), m_newTarget(newTargetFunc), m_deleteTarget(deleteTargetFunc),
      m_newTargetList(newTargetListFunc), m_deleteTargetList(deleteTargetListFunc)
{
}

CKLModuleController::~CKLModuleController()
{
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_queue.clear();
}

void CKLModuleController::AddModuleStaticLibrary(const char* name, CKLModule* module)
{
    std::unique_ptr<CKLModule> owned(module);
    std::string key = name ? name : "";
    if (!module || key.empty() || m_modules.count(key) != 0)
        KL_THROW(EKLInvalidParamException, "KLCMApi", "KLModuleController");
    module->SetModuleName(key.c_str());
    m_modules[key] = std::move(owned);
    m_order.push_back(key);
}

CKLModule* CKLModuleController::GetModule(const char* name) const
{
    auto found = m_modules.find(name ? name : "");
    return found == m_modules.end() ? nullptr : found->second.get();
}

void CKLModuleController::Initialize()
{
    if (m_initialized)
        return;
    std::deque<CKLModule*> done;
    try {
        for (const std::string& name : m_order) {
            CKLModule* module = m_modules[name].get();
            module->Initialize();
            done.push_back(module);
        }
    } catch (...) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            try {
                (*it)->Terminate();
            } catch (EKLException* e) {
                e->Destroy();
            }
        }
        throw;
    }
    m_initialized = true;
}

void CKLModuleController::Terminate()
{
    {
        std::lock_guard<std::mutex> hold(m_queueLock);
        m_queue.clear();
    }
    for (auto& [name, module] : m_modules)
        if (module->GetLiveInstanceCount() > 0)
            KL_THROW(EKLInvalidCallException, "KLCMApi", "KLModuleController");
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it)
        m_modules[*it]->Terminate();
    m_infoIndex.clear();
    m_infoRoot.RemoveAll();
    {
        std::lock_guard<std::mutex> hold(m_constLock);
        m_constants.clear();
    }
    m_initialized = false;
}

std::shared_ptr<CKLModuleInstance> CKLModuleController::CreateInstance(const char* moduleName, const char* instanceName,
                                                                       CKLTarget* target)
{
    CKLModule* module = GetModule(moduleName);
    if (!module)
        KL_THROW(EKLNotExistException, "KLCMApi", "KLModuleController", moduleName ? moduleName : "");
    auto instance = std::make_shared<CKLModuleInstance>(instanceName, module);
    if (target) {
        instance->setTarget(target);
        target->addModuleInstance(instance.get());
    }
    return instance;
}

void CKLModuleController::SetNewDeleteTargetFunc(KLNewTargetFunc create, KLDeleteTargetFunc destroy)
{
    m_newTarget = create;
    m_deleteTarget = destroy;
}

void CKLModuleController::SetNewDeleteTargetListFunc(KLNewTargetListFunc create, KLDeleteTargetListFunc destroy)
{
    m_newTargetList = create;
    m_deleteTargetList = destroy;
}

CKLTarget* CKLModuleController::CreateTarget()
{
    if (!m_newTarget)
        return nullptr;
    CKLTarget* target = m_newTarget(this);
    if (!target)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModuleController");
    target->SetController(this);
    return target;
}

void CKLModuleController::DeleteTarget(CKLTarget* target, bool keepListMembership)
{
    if (!target)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleController");
    {
        CKLObjectLock hold(this);
        if (hold.IsHeld())
            RemoveCallbackInfo(nullptr, target, nullptr);
    }
    // The list is left outside the controller's lock: a list holds its own lock while it destroys
    // its targets, so taking it here under ours could meet that order on another thread.
    if (!keepListMembership)
        if (CKLTargetList* list = target->GetTargetList())
            list->RemoveAt(target, false);
    target->Stop();
    target->onDestroy();
    if (m_deleteTarget)
        m_deleteTarget(this, target);
    UnlockCallbackInfo(nullptr, target, nullptr);
}

CKLTargetList* CKLModuleController::CreateTargetList()
{
    if (!m_newTargetList)
        return nullptr;
    CKLTargetList* list = m_newTargetList(this);
    if (!list)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModuleController");
    return list;
}

void CKLModuleController::DeleteTargetList(CKLTargetList* list)
{
    if (!list)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModuleController");
    list->RemoveAll();
    list->onDestroy();
    if (m_deleteTargetList)
        m_deleteTargetList(this, list);
}

void CKLModuleController::PostCallbackUser(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target,
                                          KLCallbackFunc function, int code, void* user, EKLException* exception)
{
    auto info = std::make_unique<CKLCallbackInfo>(std::move(instance), target, function, code, user, exception);
    {
        std::lock_guard<std::mutex> hold(m_queueLock);
        if (named(m_removedInstances, info->GetInstance()) || named(m_removedTargets, target) ||
            named(m_removedUsers, user))
            return;
        m_queue.push_back(std::move(info));
    }
    m_queued.notify_all();
}

bool CKLModuleController::DispatchCallback(int waitMilliseconds)
{
    std::unique_ptr<CKLCallbackInfo> info;
    {
        std::unique_lock<std::mutex> hold(m_queueLock);
        platform::Clock& clock = platform::Clock::current();
        auto deadline = waitMilliseconds < 0 ? platform::Clock::TimePoint::max()
                                             : clock.deadlineAfter(std::chrono::milliseconds(waitMilliseconds));
        while (m_queue.empty()) {
            if (waitMilliseconds == 0 || !clock.waitUntil(m_queued, hold, deadline))
                break;
        }
        if (m_queue.empty())
            return false;
        info = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (KLCallbackFunc function = info->GetFunction())
        function(info->GetCode(), info->GetUser(), info.get());
    return true;
}

void CKLModuleController::RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    std::deque<std::unique_ptr<CKLCallbackInfo>> dropped;
    {
        std::lock_guard<std::mutex> hold(m_queueLock);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            CKLCallbackInfo& info = **it;
            bool match = (instance && info.GetInstance() == instance) || (target && info.GetTarget() == target) ||
                         (user && info.GetUser() == user);
            if (match) {
                dropped.push_back(std::move(*it));
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
        if (instance)
            m_removedInstances.insert(instance);
        if (target)
            m_removedTargets.insert(target);
        if (user)
            m_removedUsers.insert(user);
    }
}

void CKLModuleController::UnlockCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user)
{
    std::lock_guard<std::mutex> hold(m_queueLock);
    m_removedInstances.erase(instance);
    m_removedTargets.erase(target);
    m_removedUsers.erase(user);
}

size_t CKLModuleController::GetQueuedCallbackCount() const
{
    std::lock_guard<std::mutex> hold(m_queueLock);
    return m_queue.size();
}

void CKLModuleController::AnalyzeModuleMapping(CKLXmlElement* root)
{
    CKLObjectLock hold(this);
    analyzesModuleMappingElements(nullptr, &m_infoRoot, root, "");
}

void CKLModuleController::analyzesModuleMappingElements(CKLModule* module, CKLModInstanceInfo* parent,
                                                        IKLXmlNode* node, const char* kind)
{
    CKLXmlNodeList* nodes = node ? node->GetChildNodes() : nullptr;
    if (!nodes)
        return;
    for (int i = 0; i < nodes->GetCount(); ++i) {
        IKLXmlNode* child = nodes->Item(i);
        if (!child || child->GetNodeType() != 1)
            continue;
        auto* element = static_cast<CKLXmlElement*>(child);
        CKLString name = element->GetAttribute("name");
        CKLString tag = element->GetNodeName();
        if (tag.Compare("Module") == 0) {
            if (CKLModule* found = GetModule(name)) {
                found->Initialize();
                analyzesModuleMappingElements(found, nullptr, element, "Module");
            }
        } else if (tag.Compare("Instance") == 0 && parent) {
            CKLModule* found = GetModule(element->GetAttribute("module"));
            if (!found)
                continue;
            CKLString fullName = parent->GetName();
            if (fullName.GetLength() > 0)
                fullName += ".";
            fullName += name;
            CKLModInstanceInfo* info = parent->Add(fullName);
            info->SetLocalName(name);
            m_infoIndex[static_cast<const char*>(fullName)] = info;
            info->Initialize(element);
            info->SetModule(found);
            analyzesModuleMappingElements(found, info, element, "Instance");
        } else if (tag.Compare("Const") == 0 && name.GetLength() > 0) {
            std::string kindText = kind ? kind : "";
            const char* moduleName = nullptr;
            CKLString moduleText;
            if (kindText == "Module" && module) {
                moduleText = module->GetModuleName();
                moduleName = moduleText;
            }
            const char* instanceName = kindText == "Instance" && parent ? static_cast<const char*>(parent->GetName()) : nullptr;
            std::string value = static_cast<const char*>(element->GetAttribute("value"));
            if (value.size() >= 3 && value.front() == '%' && value.back() == '%') {
                CKLString found;
                if (GetConst(value.substr(1, value.size() - 2).c_str(), nullptr, nullptr, found))
                    value = static_cast<const char*>(found);
            }
            SetConst(name, moduleName, instanceName, value.c_str());
        }
    }
}

std::shared_ptr<CKLModuleInstance> CKLModuleController::CreateModuleInstance(CKLTarget* target, const char* functionName)
{
    CKLModInstanceInfo* info = m_infoRoot.GetAt(functionName ? functionName : "");
    if (!info)
        KL_THROW(EKLNotExistException, "KLCMApi", "KLModuleController", functionName ? functionName : "");
    auto instance = buildChain(*info);
    if (target) {
        instance->setTarget(target);
        target->addModuleInstance(instance.get());
    }
    return instance;
}

CKLModInstanceInfo* CKLModuleController::GetModInstanceInfo(const char* fullName) const
{
    auto found = m_infoIndex.find(fullName ? fullName : "");
    return found == m_infoIndex.end() ? nullptr : found->second;
}

bool CKLModuleController::GetConst(const char* name, const char* module, const char* instance, CKLString& value) const
{
    std::lock_guard<std::mutex> hold(m_constLock);
    auto found = m_constants.find(constKey(name ? name : "", module, instance));
    if (found == m_constants.end())
        return false;
    value = found->second.c_str();
    return true;
}

void CKLModuleController::SetConst(const char* name, const char* module, const char* instance, const char* value)
{
    std::lock_guard<std::mutex> hold(m_constLock);
    m_constants[constKey(name ? name : "", module, instance)] = value ? value : "";
}
