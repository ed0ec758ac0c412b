// One module instance: a driver's instance object with its name and the instances chained below
// it. Instances are shared: a queued callback keeps its instance alive until it is delivered.
// An instance working on a target is attached to it until the target stops it or the instance
// goes.
#pragma once

#include <netsetup/core/CKLString.h>

#include <atomic>
#include <memory>
#include <vector>

class CKLModInstanceInfo;
class CKLModule;
class CKLTarget;
class IKLModInstanceIF;

class CKLModuleInstance {
public:
    CKLModuleInstance(const char* name, CKLModule* module);
    ~CKLModuleInstance();
    CKLModuleInstance(const CKLModuleInstance&) = delete;
    CKLModuleInstance& operator=(const CKLModuleInstance&) = delete;

    const CKLString& GetName() const { return m_name; }
    CKLModule* GetModule() const { return m_module; }
    IKLModInstanceIF* GetObject() const { return m_object; }
    void AddSubInstance(std::shared_ptr<CKLModuleInstance> sub) { m_subs.push_back(std::move(sub)); }
    CKLModuleInstance* GetFirstSubInstance() const { return m_subs.empty() ? nullptr : m_subs.front().get(); }
    const std::vector<std::shared_ptr<CKLModuleInstance>>& GetSubInstances() const { return m_subs; }

    // Raises EKLStopFunctionException once the instance was stopped.
    void CallMethod(const char* method, CKLTarget* target);
    // The mapping record the instance was built from; null for one made by module name.
    const CKLModInstanceInfo* GetInfo() const { return m_info; }
    void SetInfo(const CKLModInstanceInfo* info) { m_info = info; }
    CKLTarget* GetTarget() const { return m_target.load(); }
    // Only the target and the controller set it; the target's list of instances is theirs too.
    void setTarget(CKLTarget* target) { m_target = target; }
    // Stops this instance and every one below it.
    void Stop();
    bool IsStop() const { return m_stop.load(); }

private:
    CKLString m_name;
    CKLModule* m_module;
    IKLModInstanceIF* m_object;
    std::vector<std::shared_ptr<CKLModuleInstance>> m_subs;
    std::atomic<bool> m_stop;
    std::atomic<CKLTarget*> m_target;
    const CKLModInstanceInfo* m_info = nullptr;
};
