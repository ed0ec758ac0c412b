// The instance object of a function: it calls the method of every sub-instance of the function in
// turn with the function's parameters and keeps the result of the last one that succeeded. The
// constant "onTimeout" (true by default) decides whether a sub-instance's time-out ends the run.
//
// Without a function listener the run happens inside CallMethod and its first failure reaches the
// caller. With one it runs on the object's own thread, CallMethod returns at once, and failures of
// sub-instances are posted as exception callbacks while the run goes on; what ends the run there (a
// time-out that ends it, an exception from outside the family) is posted too. Stop and DestroyInstance
// wait for that thread; the framework stops the sub-instances first, which is what ends the run.
#pragma once

#include <netsetup/core/CKLThread.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/IKLModInstanceIF.h>

#include <atomic>

class CKLModuleController;
class CKLModuleInstance;

class CKLExecFunc : public IKLModInstanceIF, public CKLThread {
public:
    CKLExecFunc();
    ~CKLExecFunc() override;

    void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // Runs the function for the method "ExecFunction" only (exact case); any other method name is
    // refused with EKLUnsupportedException.
    void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // Starts a run. While a run is still going on the call is refused with EKLInvalidCallException.
    virtual void ExecFunction(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    void OnThread(void* argument) override;

private:
    // Keeps the run's instance, collection, controller and parameters.
    void startRun(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    // "onTimeout" for one mapping instance: the instance, module and common scopes in turn; the
    // default when none holds it.
    bool timeoutEndsRun(CKLModuleInstance* instance, bool defaultValue);
    // The walk over the sub-instances; the last successful result goes to `result`.
    void runSubInstances(CKLVariant& result, bool& produced);

    CKLModuleInstance* m_instance;
    CKLModuleParamCollection* m_params;
    CKLModuleController* m_controller;
    // The function's parameters as the run started: what every sub-instance receives. The return
    // value reaches the function's collection when the run ends.
    CKLModuleParamCollection m_runParams;
    // From the start of a run until OnThread has finished it.
    std::atomic<bool> m_running{false};
};
