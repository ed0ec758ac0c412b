// One device the engine talks to: its property tree, its password and the lock that serialises
// access to both. The tree is built on first access.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLString.h>

class CKLProperty;
class CKLXmlElement;

class CKLTarget : public CKLLockableObject {
public:
    // The tree of a new target is shaped by `definition` (a "PropertyRoot" element) when given.
    explicit CKLTarget(CKLXmlElement* definition = nullptr);
    ~CKLTarget() override;

    virtual CKLProperty* GetRootProperty();
    virtual const CKLString& GetPassword() const;
    virtual void SetPassword(const char* password);

private:
    CKLXmlElement* m_definition;
    CKLProperty* m_root;
    CKLString m_password;
};

// Holds a target's lock for one scope, also when the scope ends by an exception.
class CKLTargetLock {
public:
    explicit CKLTargetLock(CKLTarget* target) : m_target(target)
    {
        if (m_target)
            m_target->Lock();
    }
    ~CKLTargetLock()
    {
        if (m_target)
            m_target->Unlock();
    }
    CKLTargetLock(const CKLTargetLock&) = delete;
    CKLTargetLock& operator=(const CKLTargetLock&) = delete;

private:
    CKLTarget* m_target;
};
