// The base of the module drivers.
#include <netsetup/modules/CKLModule.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/IKLModInstanceIF.h>

CKLModule::CKLModule() : m_init(false), m_name(KL_CHARSET_UTF8) {}
CKLModule::~CKLModule() = default;

void CKLModule::SetModuleName(const char* name)
{
    KL_TRY { m_name = name ? name : ""; }
    KL_TRANSLATE("KLCMApi", "KLModule")
}

CKLString CKLModule::GetModuleName() const { return m_name; }

void CKLModule::Initialize(CKLModuleParamCollection* params)
{
    if (m_init)
        return;
    KL_TRY { onInitialize(params); }
    KL_TRANSLATE("KLCMApi", "KLModule")
    m_init = true;
}

void CKLModule::Terminate(CKLModuleParamCollection* params)
{
    KL_TRY { onTerminate(params); }
    KL_TRANSLATE("KLCMApi", "KLModule")
    m_init = false;
}

IKLModInstanceIF* CKLModule::CreateInstance(CKLModInstanceInfo*, CKLModuleParamCollection*)
{
    IKLModInstanceIF* object = nullptr;
    KL_TRY { object = onNew(); }
    KL_TRANSLATE("KLCMApi", "KLModule")
    if (!object)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModule");
    return object;
}

void CKLModule::DestroyInstance(IKLModInstanceIF* object, CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    if (!object || !instance)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModule");
    KL_TRY
    {
        // The object is released even when its own teardown fails, so nothing leaks.
        try {
            object->DestroyInstance(instance, params);
        } catch (...) {
            onDelete(object);
            throw;
        }
        onDelete(object);
    }
    KL_TRANSLATE("KLCMApi", "KLModule")
}

int CKLModule::GetPacketCount(const char*) const { return 0; }
