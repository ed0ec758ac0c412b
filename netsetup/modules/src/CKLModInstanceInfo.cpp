// A record of the module mapping.
#include <netsetup/modules/CKLModInstanceInfo.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

CKLModInstanceInfo::CKLModInstanceInfo(const char* name)
    : m_definition(nullptr), m_module(nullptr), m_name(name ? name : "", KL_CHARSET_UTF8), m_localName(KL_CHARSET_UTF8),
      m_method(KL_CHARSET_UTF8), m_methodRecv(KL_CHARSET_UTF8), m_moduleName(KL_CHARSET_UTF8),
      m_onStartMethod(KL_CHARSET_UTF8), m_onEndMethod(KL_CHARSET_UTF8)
{
}

CKLModInstanceInfo::~CKLModInstanceInfo() { RemoveAll(); }

CKLModInstanceInfo& CKLModInstanceInfo::operator=(const CKLModInstanceInfo& other)
{
    if (&other == this)
        return *this;
    m_definition = other.m_definition;
    m_module = other.m_module;
    m_name = other.m_name;
    m_localName = other.m_localName;
    m_method = other.m_method;
    m_methodRecv = other.m_methodRecv;
    m_moduleName = other.m_moduleName;
    m_onStartMethod = other.m_onStartMethod;
    m_onEndMethod = other.m_onEndMethod;
    Set(other);
    return *this;
}

void CKLModInstanceInfo::Initialize(CKLXmlElement* element)
{
    m_definition = element;
    m_moduleName = element->GetAttribute("module");
    if (m_moduleName.GetLength() == 0) {
        CKLString tag = element->GetNodeName();
        throw new EKLDefineFormatException("KLCMApi", "KLModInstanceInfo", __LINE__, tag, "module");
    }
    m_method = element->GetAttribute("method");
    if (m_method.GetLength() == 0)
        m_method = m_name;
    m_methodRecv = element->GetAttribute("methodRecv");
    if (m_methodRecv.GetLength() == 0)
        m_methodRecv = m_method;
    m_onStartMethod = element->GetAttribute("onStartMethod");
    m_onEndMethod = element->GetAttribute("onEndMethod");
}

int CKLModInstanceInfo::GetPacketCount(const char* listName) const
{
    int count = m_module ? m_module->GetPacketCount(listName) : 0;
    for (auto it = ConstIterator(); !it.IsDone(); it.Next())
        count += it.Current()->GetPacketCount(listName);
    return count;
}

CKLModuleInstance* CKLModInstanceInfo::CreateInstance(CKLModuleParamCollection* params, CKLModuleInstance* parent)
{
    CKLModuleController* controller = params ? params->GetModuleController() : nullptr;
    if (!controller || !m_module)
        KL_THROW(EKLNullObjectException, "KLCMApi", "KLModInstanceInfo");
    if (!controller->CheckCreateInstance(this))
        return nullptr;
    IKLModInstanceIF* object = m_module->CreateInstance(this, params);
    if (!object)
        KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLModInstanceInfo");
    CKLModuleInstance* instance = nullptr;
    try {
        instance = parent ? parent->Add(m_name) : new CKLModuleInstance(controller->GetApi());
    } catch (...) {
        CKLModuleInstance holder;
        m_module->DestroyInstance(object, &holder, params);
        throw;
    }
    try {
        instance->createInstance(object, this, params);
    } catch (...) {
        if (!parent) {
            instance->destroyInstance();
            delete instance;
        }
        throw;
    }
    return instance;
}
