// Lockable object base.
#include <netsetup/core/CKLLockableObject.h>

#include <netsetup/core/EKLException.h>

CKLLockableObject::CKLLockableObject() = default;
CKLLockableObject::~CKLLockableObject() = default;

bool CKLLockableObject::Lock()
{
    if (!m_sync.Lock())
        KL_THROW(EKLLockException, KL_STD_TAG, "KLLockableObject");
    return true;
}

bool CKLLockableObject::Unlock()
{
    if (!m_sync.Unlock())
        KL_THROW(EKLUnlockException, KL_STD_TAG, "KLLockableObject");
    return true;
}
