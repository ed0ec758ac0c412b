// Argument lists of script calls and the stack of lists under construction.
#include <netsetup/xml-script/CKLScriptParams.h>

#include <new>

CKLScriptParams::CKLScriptParams() : m_superExtension(nullptr) {}

CKLScriptParams::~CKLScriptParams()
{
    RemoveAll();
    for (CKLVariant* element : m_spare)
        delete element;
}

void CKLScriptParams::onDelete(CKLVariant* element)
{
    // A cleared variant is as a new one, so the next Add takes it back.
    element->Clear();
    try {
        m_spare.push_back(element);
    } catch (...) {
        delete element;
    }
}

CKLVariant* CKLScriptParams::onNew()
{
    if (!m_spare.empty()) {
        CKLVariant* element = m_spare.back();
        m_spare.pop_back();
        return element;
    }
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
    for (CKLScriptParams* list : m_lists)
        delete list;
    for (CKLScriptParams* list : m_spare)
        delete list;
}

CKLScriptParams* CKLScriptParamsStack::Push()
{
    KL_TRY
    {
        m_lists.reserve(m_lists.size() + 1);
        if (!m_spare.empty()) {
            m_lists.push_back(m_spare.back());
            m_spare.pop_back();
        } else {
            m_lists.push_back(new CKLScriptParams());
        }
        return m_lists.back();
    }
    KL_TRANSLATE("KLScript", "KLScriptParams")
}

CKLScriptParams* CKLScriptParamsStack::Top() { return m_lists.empty() ? nullptr : m_lists.back(); }

void CKLScriptParamsStack::Pop()
{
    if (m_lists.empty())
        return;
    CKLScriptParams* list = m_lists.back();
    m_lists.pop_back();
    // Emptied it is as a new list: no arguments, no return value, no super extension.
    list->RemoveAll();
    list->ClearReturn();
    list->SetSuperExtendIF(nullptr);
    try {
        m_spare.push_back(list);
    } catch (...) {
        delete list;
    }
}
