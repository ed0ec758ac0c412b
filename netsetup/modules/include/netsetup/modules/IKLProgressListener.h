// Receiver of progress records, called on the dispatching thread.
#pragma once

class CKLCallbackInfo;
class CKLCMApi;
class CKLModuleInstance;
class CKLTarget;

class IKLProgressListener {
public:
    virtual ~IKLProgressListener() = default;
    virtual void OnProgress(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo*) {}
};
