// One queued result of a module: what it is (probe, done, stop, time-out, progress, exception,
// user), whom it goes to and what it carries. Delivered by Callback on the dispatching thread; the
// record owns its exception.
#pragma once

#include <netsetup/core/CKLString.h>

#include <cstdint>

class CKLCallbackInfo;
class CKLCMApi;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLTarget;
class EKLException;
class IKLFunctionListener;
class IKLProgressListener;

enum KL_CALLBACK_TYPE : int32_t {
    KL_CALLBACK_PROBE = 0,
    KL_CALLBACK_DONE = 1,
    KL_CALLBACK_STOP = 2,
    KL_CALLBACK_TIMEOUT = 3,
    KL_CALLBACK_PROGRESS = 4,
    KL_CALLBACK_EXCEPTION = 5,
    KL_CALLBACK_USER = 6,
};

using KLCallbackFunc = void (*)(int code, void* user, CKLCallbackInfo* info);

class CKLCallbackInfo {
public:
    CKLCallbackInfo();
    virtual ~CKLCallbackInfo();
    CKLCallbackInfo(const CKLCallbackInfo&) = delete;
    // Copies every field but the exception, which only one record may own.
    CKLCallbackInfo& operator=(const CKLCallbackInfo& other);

    virtual KL_CALLBACK_TYPE GetCallbackType() const { return m_type; }
    virtual void SetCallbackType(KL_CALLBACK_TYPE type) { m_type = type; }
    virtual IKLFunctionListener* GetListener() const { return m_listener; }
    virtual void SetListener(IKLFunctionListener* listener) { m_listener = listener; }
    virtual IKLProgressListener* GetProgressListener() const { return m_progressListener; }
    virtual void SetProgressListener(IKLProgressListener* listener) { m_progressListener = listener; }
    virtual CKLCMApi* GetApi() const { return m_api; }
    virtual void SetApi(CKLCMApi* api) { m_api = api; }
    virtual CKLTarget* GetTarget() const { return m_target; }
    virtual void SetTarget(CKLTarget* target) { m_target = target; }
    virtual CKLModuleInstance* GetInstance() const { return m_instance; }
    // Also copies the instance's module and instance names; null leaves the names.
    virtual void SetInstance(CKLModuleInstance* instance);
    // Function and packet-list names, both listeners, the controller's API and the chain's root
    // instance (null included); the names of the posting instance stay.
    virtual void SetParams(CKLModuleParamCollection* params);
    virtual const CKLString& GetFunctionName() const { return m_functionName; }
    virtual void SetFunctionName(const char* name) { m_functionName = name ? name : ""; }
    virtual const CKLString& GetPaketListName() const { return m_packetListName; }
    virtual void SetPacketListName(const char* name) { m_packetListName = name ? name : ""; }
    virtual const CKLString& GetModuleName() const { return m_moduleName; }
    virtual void SetModuleName(const char* name) { m_moduleName = name ? name : ""; }
    virtual const CKLString& GetInstanceName() const { return m_instanceName; }
    virtual void SetInstanceName(const char* name) { m_instanceName = name ? name : ""; }
    virtual const CKLString& GetTemplateName() const { return m_templateName; }
    virtual void SetTemplateName(const char* name) { m_templateName = name ? name : ""; }
    virtual bool IsMarge() const { return m_marge; }
    virtual void SetMarge(bool marge) { m_marge = marge; }
    virtual EKLException* GetException() const { return m_exception; }
    // Stores only: an exception held before is not destroyed.
    virtual void SetException(EKLException* exception) { m_exception = exception; }
    virtual const CKLString& GetProgressEvent() const { return m_progressEvent; }
    virtual void SetProgressEvent(const char* event) { m_progressEvent = event ? event : ""; }
    virtual int GetProgressValue() const { return m_progressValue; }
    virtual void SetProgressValue(int value) { m_progressValue = value; }
    virtual void SetUserCallback(KLCallbackFunc function, int code, void* user);
    virtual void* GetCallbackParam() const { return m_user; }
    // A user record calls its function; the others reach at most one listener operation.
    virtual void Callback();

private:
    KL_CALLBACK_TYPE m_type;
    IKLFunctionListener* m_listener;
    IKLProgressListener* m_progressListener;
    CKLCMApi* m_api;
    CKLModuleInstance* m_instance;
    CKLTarget* m_target;
    CKLString m_functionName;
    CKLString m_packetListName;
    CKLString m_moduleName;
    CKLString m_instanceName;
    CKLString m_templateName;
    bool m_marge;
    EKLException* m_exception;
    CKLString m_progressEvent;
    int m_progressValue;
    KLCallbackFunc m_function;
    int m_code;
    void* m_user;
};
