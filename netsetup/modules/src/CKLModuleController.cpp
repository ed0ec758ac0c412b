// The module registry and the callback queue.
#include <netsetup/modules/CKLModuleController.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleInstance.h>

#include <platform/core/Clock.h>

#include <chrono>

CKLModuleController::CKLModuleController() : m_initialized(false) {}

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
    m_initialized = false;
}

std::shared_ptr<CKLModuleInstance> CKLModuleController::CreateInstance(const char* moduleName, const char* instanceName)
{
    CKLModule* module = GetModule(moduleName);
    if (!module)
        KL_THROW(EKLNotExistException, "KLCMApi", "KLModuleController", moduleName ? moduleName : "");
    return std::make_shared<CKLModuleInstance>(instanceName, module);
}

void CKLModuleController::PostCallbackUser(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target,
                                          KLCallbackFunc function, int code, void* user, EKLException* exception)
{
    auto info = std::make_unique<CKLCallbackInfo>(std::move(instance), target, function, code, user, exception);
    {
        std::lock_guard<std::mutex> hold(m_queueLock);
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
            bool match = (!instance || info.GetInstance() == instance) && (!target || info.GetTarget() == target) &&
                         (!user || info.GetUser() == user);
            if (match) {
                dropped.push_back(std::move(*it));
                it = m_queue.erase(it);
            } else {
                ++it;
            }
        }
    }
}

size_t CKLModuleController::GetQueuedCallbackCount() const
{
    std::lock_guard<std::mutex> hold(m_queueLock);
    return m_queue.size();
}
