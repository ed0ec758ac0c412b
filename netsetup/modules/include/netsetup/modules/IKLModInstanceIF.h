// The object a module driver makes for one module instance: it runs the instance's methods.
#pragma once

class CKLModuleInstance;
class CKLTarget;

class IKLModInstanceIF {
public:
    virtual ~IKLModInstanceIF() = default;
    // Runs `method` for `target`; raises engine exceptions for failures.
    virtual void CallMethod(CKLModuleInstance* instance, const char* method, CKLTarget* target) = 0;
    // Asks a running call to end; called from another thread.
    virtual void Stop(CKLModuleInstance* instance) { (void)instance; }
};
