// Argument lists of script calls and the stack of lists under construction.
#include <netsetup/xml-script/CKLScriptParams.h>

#include <new>

CKLScriptParams::CKLScriptParams() : m_superExtension(nullptr) {}

CKLScriptParams::~CKLScriptParams()
{
    RemoveAll();
}

void CKLScriptParams::onDelete(CKLVariant* element)
{
    delete element;
}

CKLVariant* CKLScriptParams::onNew()
{
    CKLVariant* variant = new (std::nothrow) CKLVariant();
    if (!variant)
        throw new EKLMemoryAllocException("KLScript", "KLScriptParams", __LINE__);
    return variant;
}

CKLScriptParams& CKLScriptParams::operator=(const CKLScriptParams& other)
{
    if (&other == this)
        return *this;
    Set(other);
    m_return = other.m_return;
    return *this;
}

void CKLScriptParams::ClearReturn() { m_return.Clear(); }
void CKLScriptParams::SetReturn(const CKLVariant& value) { m_return = value; }
CKLVariant* CKLScriptParams::GetReturn() { return &m_return; }
void CKLScriptParams::SetSuperExtendIF(IKLScriptExtendIF* extension) { m_superExtension = extension; }
IKLScriptExtendIF* CKLScriptParams::GetSuperExtendIF() { return m_superExtension; }

CKLScriptParamsStack::CKLScriptParamsStack() = default;

CKLScriptParamsStack::~CKLScriptParamsStack()
{
    while (!m_lists.empty())
        Pop();
}

CKLScriptParams* CKLScriptParamsStack::Push()
{
    KL_TRY
    {
        m_lists.push_back(new CKLScriptParams());
        return m_lists.back();
    }
    KL_TRANSLATE("KLScript", "KLScriptParams")
}

CKLScriptParams* CKLScriptParamsStack::Top() { return m_lists.empty() ? nullptr : m_lists.back(); }

void CKLScriptParamsStack::Pop()
{
    if (m_lists.empty())
        return;
    delete m_lists.back();
    m_lists.pop_back();
}
