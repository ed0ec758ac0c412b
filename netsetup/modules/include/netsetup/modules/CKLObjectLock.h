// Holds the lock of a target, a target list or the module controller for one scope, also when the
// scope ends by an exception. IsHeld tells whether the lock could be taken.
#pragma once

#include <netsetup/core/CKLLockableObject.h>

class CKLObjectLock {
public:
    explicit CKLObjectLock(CKLLockableObject* object) : m_object(object), m_held(object && object->Lock()) {}
    ~CKLObjectLock()
    {
        if (m_held)
            m_object->Unlock();
    }
    CKLObjectLock(const CKLObjectLock&) = delete;
    CKLObjectLock& operator=(const CKLObjectLock&) = delete;

    bool IsHeld() const { return m_held; }

private:
    CKLLockableObject* m_object;
    bool m_held;
};

using CKLTargetLock = CKLObjectLock;
