// Base of every engine object that guards itself with its own recursive mutex; a failure to take
// or release it becomes EKLLockException or EKLUnlockException ("KLStd", "KLLockableObject").
#pragma once

#include <netsetup/core/CKLThreadSync.h>

class CKLLockableObject {
public:
    CKLLockableObject();
    virtual ~CKLLockableObject();
    CKLLockableObject(const CKLLockableObject&) = delete;
    CKLLockableObject& operator=(const CKLLockableObject&) = delete;

    virtual bool Lock();
    virtual bool Unlock();

protected:
    CKLThreadSync m_sync;
};
