// Receiver of a function's results, called on the dispatching thread one record at a time.
#pragma once

class CKLCallbackInfo;
class CKLCMApi;
class CKLModuleInstance;
class CKLTarget;

class IKLFunctionListener {
public:
    virtual ~IKLFunctionListener() = default;
    virtual void OnProbe(CKLCMApi* api, CKLModuleInstance* instance, CKLTarget* target, CKLCallbackInfo* info) = 0;
    virtual void OnDone(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) {}
    virtual void OnStop(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) {}
    virtual void OnTimeout(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) {}
    // The record's exception is valid only during the call.
    virtual void OnException(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) {}
};
