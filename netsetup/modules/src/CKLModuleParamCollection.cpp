// The argument block of module calls.
#include <netsetup/modules/CKLModuleParamCollection.h>

#include <netsetup/modules/CKLModuleInstance.h>

CKLModuleParamCollection::CKLModuleParamCollection()
    : m_controller(nullptr), m_rootInstance(nullptr), m_targetInstance(nullptr), m_target(nullptr),
      m_targetList(nullptr), m_streams(nullptr), m_listener(nullptr), m_progressListener(nullptr),
      m_templateName(KL_CHARSET_UTF8), m_functionName(KL_CHARSET_UTF8), m_callPacketListName(KL_CHARSET_UTF8),
      m_methodName(KL_CHARSET_UTF8)
{
}

CKLModuleParamCollection::CKLModuleParamCollection(const CKLModuleParamCollection& other)
    : CKLModuleParamCollection()
{
    *this = other;
}

CKLModuleParamCollection::~CKLModuleParamCollection() { RemoveAll(); }

CKLModuleParam* CKLModuleParamCollection::GetAt(const char* name) const
{
    CKLModuleParam* found = TKLStringKeyCollection::GetAt(name);
    if (found || !m_targetInstance)
        return found;
    CKLString text(name ? name : "");
    CKLString qualified = m_targetInstance->GetName();
    qualified += ".";
    qualified += text;
    if ((found = TKLStringKeyCollection::GetAt(qualified)))
        return found;
    qualified = m_targetInstance->GetModuleName();
    qualified += ".";
    qualified += text;
    return TKLStringKeyCollection::GetAt(qualified);
}

CKLModuleParamCollection& CKLModuleParamCollection::operator=(const CKLModuleParamCollection& other)
{
    if (&other == this)
        return *this;
    Set(other);
    m_controller = other.m_controller;
    m_target = other.m_target;
    m_targetList = other.m_targetList;
    m_functionName = other.m_functionName;
    m_methodName = other.m_methodName;
    m_progressListener = other.m_progressListener;
    m_streams = other.m_streams;
    m_listener = other.m_listener;
    m_templateName = other.m_templateName;
    m_rootInstance = other.m_rootInstance;
    m_callPacketListName = other.m_callPacketListName;
    return *this;
}

CKLModuleParam* CKLModuleParamCollection::GetParam(const char* name, bool create)
{
    CKLModuleParam* found = GetAt(name);
    if (found || !create)
        return found;
    return Add(name);
}
