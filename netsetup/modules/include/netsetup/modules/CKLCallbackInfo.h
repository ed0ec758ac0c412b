// One queued callback: what a module reports to its user, delivered on the dispatching thread.
// The record keeps its module instance alive and owns its exception until it is delivered or
// dropped.
#pragma once

#include <memory>

class CKLCallbackInfo;
class CKLModuleInstance;
class CKLTarget;
class EKLException;

using KLCallbackFunc = void (*)(int code, void* user, CKLCallbackInfo* info);

class CKLCallbackInfo {
public:
    CKLCallbackInfo(std::shared_ptr<CKLModuleInstance> instance, CKLTarget* target, KLCallbackFunc function, int code,
                    void* user, EKLException* exception);
    ~CKLCallbackInfo();
    CKLCallbackInfo(const CKLCallbackInfo&) = delete;
    CKLCallbackInfo& operator=(const CKLCallbackInfo&) = delete;

    CKLModuleInstance* GetInstance() const { return m_instance.get(); }
    CKLTarget* GetTarget() const { return m_target; }
    KLCallbackFunc GetFunction() const { return m_function; }
    int GetCode() const { return m_code; }
    void* GetUser() const { return m_user; }
    EKLException* GetException() const { return m_exception; }

private:
    std::shared_ptr<CKLModuleInstance> m_instance;
    CKLTarget* m_target;
    KLCallbackFunc m_function;
    int m_code;
    void* m_user;
    EKLException* m_exception;
};
