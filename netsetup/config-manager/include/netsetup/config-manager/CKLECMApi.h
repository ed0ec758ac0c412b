// The module framework as the configuration manager owns it: it knows its manager, so the
// framework's factory functions reach the manager's record factories, and it withdraws the queued
// results of one device record.
#pragma once

#include <netsetup/modules/CKLCMApi.h>

class CKLECM;
class CKLTarget;

class CKLECMApi : public CKLCMApi {
public:
    CKLECMApi() = default;
    ~CKLECMApi() override = default;

    virtual void SetOwnerKLECMInstance(CKLECM* owner) { m_owner = owner; }
    virtual CKLECM* GetOwnerKLECMInstance() const { return m_owner; }
    using CKLCMApi::RemoveUserCallbackInfo;
    // Drops every queued result of the target; later posts for it are delivered again.
    virtual void RemoveUserCallbackInfo(CKLTarget* target);

private:
    CKLECM* m_owner = nullptr;
};
