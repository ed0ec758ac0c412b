// Optional taker of queued records: when one is given to Initialize, DispatchCallback hands it
// each record (it then owns it) instead of delivering, and every removal is forwarded to it.
#pragma once

class CKLCallbackInfo;
class CKLModuleInstance;
class CKLTarget;

class IKLCustomCallbackIF {
public:
    virtual ~IKLCustomCallbackIF() = default;
    virtual void OnCallback(CKLCallbackInfo* info) = 0;
    virtual void OnRemoveCallbackInfo(CKLModuleInstance* instance, CKLTarget* target, void* user) = 0;
};
