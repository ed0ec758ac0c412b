#include <driver/utility/CCFObject.h>

#include <driver/utility/UPlatformRef.h>

CCFObject::~CCFObject()
{
    // A destructor does not reach the derived classes' overrides; they release in their own.
    if (m_ref && UPlatformRef::RetainCount(m_ref) > 0)
        UPlatformRef::Release(m_ref);
    m_ref = nullptr;
}

void CCFObject::Retain()
{
    if (m_ref)
        UPlatformRef::Retain(m_ref);
}

void CCFObject::Release()
{
    if (!IsValid())
        return;
    if (UPlatformRef::RetainCount(m_ref) > 0)
        UPlatformRef::Release(m_ref);
    m_ref = nullptr;
}

void CCFObject::Attach(void const* ref, unsigned char retain)
{
    if (ref != m_ref) {
        Release();
        m_ref = ref;
        if (retain)
            Retain();
        return;
    }
    if (retain)
        return;
    Release();
    m_ref = ref;
}

DriverStatus CCFObject::AdoptCreated(void const* ref)
{
    SetTypeRef(ref);
    if (IsValid())
        return kDriverNoErr;
    Release();
    return kDriverParamErr;
}

void const* CCFObject::Detach()
{
    void const* ref = m_ref;
    m_ref = nullptr;
    return ref;
}

unsigned long CCFObject::GetTypeID() const { return UPlatformRef::TypeID(m_ref); }

std::size_t CCFObject::GetRetainCount() const { return UPlatformRef::RetainCount(m_ref); }
