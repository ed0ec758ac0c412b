// The module controller: the registry of module drivers by name, their initialisation and
// termination, module instances made from them, and the queue of callbacks that module threads
// post and the dispatching thread delivers.
//
// Threads: any thread may post; DispatchCallback runs the callbacks on the thread that calls it,
// outside the queue's lock, so a callback may post again. Waits read the platform clock.
#pragma once

#include <netsetup/modules/CKLCallbackInfo.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CKLModule;

class CKLModuleController {
public:
    CKLModuleController();
    ~CKLModuleController();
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
    std::shared_ptr<CKLModuleInstance> CreateInstance(const char* moduleName, const char* instanceName);

    void PostCallbackUser(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target, KLCallbackFunc function,
                          int code, void* user, EKLException* exception);
    // Delivers one queued callback, waiting at most `waitMilliseconds` (negative: for ever) for
    // one; false when none came.
    bool DispatchCallback(int waitMilliseconds);
    // Drops queued callbacks matching every given non-null criterion.
    void RemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user);
    size_t GetQueuedCallbackCount() const;

private:
    std::map<std::string, std::unique_ptr<CKLModule>> m_modules;
    std::deque<std::string> m_order;
    bool m_initialized;
    mutable std::mutex m_queueLock;
    std::condition_variable_any m_queued;
    std::deque<std::unique_ptr<CKLCallbackInfo>> m_queue;
};
