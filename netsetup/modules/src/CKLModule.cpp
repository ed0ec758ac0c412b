// The base of the module drivers.
#include <netsetup/modules/CKLModule.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/IKLModInstanceIF.h>

CKLModule::CKLModule() : m_init(false), m_name(KL_CHARSET_UTF8), m_live(0) {}
CKLModule::~CKLModule() = default;

void CKLModule::SetModuleName(const char* name) { m_name = name ? name : ""; }
CKLString CKLModule::GetModuleName() const { return m_name; }

void CKLModule::Initialize()
{
    if (m_init)
        return;
    KL_TRY { onInitialize(); }
    KL_TRANSLATE("KLCMApi", "KLModule")
    m_init = true;
}

void CKLModule::Terminate()
{
    if (!m_init)
        return;
    m_init = false;
    KL_TRY { onTerminate(); }
    KL_TRANSLATE("KLCMApi", "KLModule")
}

IKLModInstanceIF* CKLModule::CreateInstance()
{
    if (!m_init)
        KL_THROW(EKLInvalidCallException, "KLCMApi", "KLModule");
    IKLModInstanceIF* object = nullptr;
    KL_TRY { object = onNew(); }
    KL_TRANSLATE("KLCMApi", "KLModule")
    if (!object)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModule");
    ++m_live;
    return object;
}

void CKLModule::DestroyInstance(IKLModInstanceIF* object)
{
    if (!object)
        return;
    onDelete(object);
    --m_live;
}

int CKLModule::GetPacketCount(const char*) const { return 0; }
