// The property tree of a target.
#include <netsetup/modules/CKLProperty.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <vector>

CKLProperty::CKLProperty(CKLCMApi* api, CKLProperty* parent)
    : CKLApiObject(api), m_name(KL_CHARSET_UTF8), m_children(nullptr), m_parent(parent), m_variable(false),
      m_auto(false), m_definition(nullptr)
{
}

CKLProperty::~CKLProperty()
{
    CKLPropertyCollection* children = m_children;
    m_children = nullptr;
    if (!children)
        return;
    try {
        children->Destroy();
    } catch (EKLException* e) {
        e->Destroy();
    }
}

void CKLProperty::Destroy()
{
    KL_TRY
    {
        if (CKLModuleController* controller = getModuleController()) {
            controller->DeleteProperty(this);
            return;
        }
        onDestroy();
        delete this;
    }
    KL_TRANSLATE("KLCMApi", "KLProperty")
}

const CKLString& CKLProperty::GetName() const { return m_name; }
void CKLProperty::SetName(const char* name) { m_name = name ? name : ""; }
bool CKLProperty::GetVariable() const { return m_variable; }
void CKLProperty::SetVariable(bool variable) { m_variable = variable; }
CKLProperty* CKLProperty::GetParent() const { return m_parent; }
int CKLProperty::GetCount() const { return m_children ? m_children->GetCount() : 0; }

CKLPropertyIterator CKLProperty::Iterator()
{
    return m_children ? m_children->Iterator() : CKLPropertyIterator(nullptr, {});
}

CKLPropertyConstIterator CKLProperty::ConstIterator() const
{
    return m_children ? m_children->ConstIterator() : CKLPropertyConstIterator(nullptr, {});
}

CKLProperty* CKLProperty::GetAt(int index) const
{
    if (!m_children || index < 0 || index >= GetCount())
        return nullptr;
    return m_children->GetAt(index);
}

bool CKLProperty::IsEmpty() const
{
    if (GetValueType() != KL_VT_EMPTY)
        return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetAt(i)->IsEmpty())
            return false;
    return true;
}

bool CKLProperty::IsModify() const
{
    if (CKLVariant::IsModify())
        return true;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->IsModify())
            return true;
    return false;
}

void CKLProperty::Clear()
{
    CKLVariant::Clear();
    CKLVariant::ResetModify();
    if (!m_children)
        return;
    if (m_variable) {
        RemoveAll();
        return;
    }
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->Clear();
}

void CKLProperty::ResetModify()
{
    CKLVariant::ResetModify();
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->ResetModify();
}

CKLProperty* CKLProperty::Properties(const char* name) const
{
    return m_children && name ? m_children->GetAt(name) : nullptr;
}

CKLProperty* CKLProperty::Add(const char* name)
{
    KL_TRY
    {
        if (!m_children) {
            CKLModuleController* controller = getModuleController();
            m_children
                = controller ? controller->CreatePropertyCollection(this) : new CKLPropertyCollection(nullptr, this);
            if (!m_children)
                KL_THROW(EKLMemoryAllocException, "KLCMApi", "KLProperty");
        }
        return m_children->Add(name ? name : "");
    }
    KL_TRANSLATE("KLCMApi", "KLProperty")
}

void CKLProperty::RemoveAt(const char* name)
{
    KL_TRY
    {
        if (m_children && name)
            m_children->RemoveAt(name);
    }
    KL_TRANSLATE("KLCMApi", "KLProperty")
}

void CKLProperty::RemoveAll()
{
    KL_TRY
    {
        if (m_children)
            m_children->RemoveAll();
    }
    KL_TRANSLATE("KLCMApi", "KLProperty")
}

CKLProperty* CKLProperty::PathToProperty(const char* path, bool create)
{
    if (!path)
        return nullptr;
    CKLString rest(path, KL_CHARSET_UTF8);
    CKLProperty* result = nullptr;
    CKLProperty* current = this;
    while (rest.GetLength() > 0) {
        int dot = rest.Find('.');
        CKLString segment(KL_CHARSET_UTF8);
        if (dot < 0) {
            segment = rest;
            rest.Clear();
        } else if (dot == 0) {
            return nullptr;
        } else {
            segment = rest.SubString(0, dot);
            rest = rest.SubString(dot + 1);
        }
        if (current->m_auto && !current->m_children)
            current->AllocPropertyTreeChildren();
        CKLProperty* child = current->Properties(segment);
        if (!child) {
            if (!create)
                return nullptr;
            child = current->Add(segment);
        }
        current = result = child;
    }
    return result;
}

CKLString CKLProperty::GetPath() const
{
    std::vector<const CKLProperty*> chain;
    for (const CKLProperty* node = this; node; node = node->m_parent)
        chain.push_back(node);
    CKLString path(KL_CHARSET_UTF8);
    for (size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->m_name;
        if (i > 0)
            path += ".";
    }
    return path;
}

void CKLProperty::copyMember(const CKLProperty& source)
{
    Copy(source, true);
    m_name = source.m_name;
    m_variable = source.m_variable;
    m_auto = source.m_auto;
    m_definition = source.m_definition;
}

void CKLProperty::Marge(const CKLProperty& source)
{
    if (&source == this)
        return;
    copyMember(source);
    for (auto it = source.ConstIterator(); !it.IsDone(); it.Next()) {
        const CKLProperty* child = it.Current();
        if (CKLProperty* target = PathToProperty(child->GetName(), true))
            target->Marge(*child);
    }
}

void CKLProperty::Assign(const CKLProperty& source)
{
    if (&source == this)
        return;
    copyMember(source);
    RemoveAll();
    for (auto it = source.ConstIterator(); !it.IsDone(); it.Next())
        *Add(it.Current()->GetName()) = *it.Current();
    onAssign(const_cast<CKLProperty&>(source).GetObject());
}

CKLProperty& CKLProperty::operator=(const CKLProperty& source)
{
    Assign(source);
    return *this;
}

CKLString CKLProperty::ToTraceString(int indent, const char* label) const
{
    CKLString text(KL_CHARSET_UTF8);
    for (int i = 0; i < indent; ++i)
        text += '\t';
    if (m_name.GetLength() > 0) {
        text += m_name;
        text += "=";
        text += CKLVariant::ToTraceString();
    } else {
        text += label ? label : "<root>";
    }
    text += '\n';
    for (int i = 0; i < GetCount(); ++i)
        text += GetAt(i)->ToTraceString(indent + 1, nullptr);
    return text;
}

void CKLProperty::AllocPropertyTree(CKLXmlElement* element)
{
    m_definition = element;
    if (!element)
        return;
    m_variable = element->GetAttributeBooleanValue("variable", false);
    m_auto = element->GetAttributeBooleanValue("auto", false);
    if (!m_variable && !m_auto)
        AllocPropertyTreeChildren();
}

void CKLProperty::AllocPropertyTreeChildren()
{
    if (!m_definition)
        return;
    CKLXmlNodeList* nodes = m_definition->GetChildNodes();
    if (!nodes)
        return;
    for (int i = 0; i < nodes->GetCount(); ++i) {
        IKLXmlNode* node = nodes->Item(i);
        if (!node || node->GetNodeType() != 1 || node->GetNodeName().Compare("Property") != 0)
            continue;
        auto* element = static_cast<CKLXmlElement*>(node);
        Add(element->GetAttribute("name"))->AllocPropertyTree(element);
    }
}

_KL_VALUE_TYPE CKLProperty::GetObjectValueType() const { return GetValueType(); }

void CKLProperty::AssignVariant(const CKLVariant& source)
{
    CKLVariant::Assign(source);
    SetModify(source.IsModify());
}

void CKLProperty::ToVariant(CKLVariant& target) const
{
    target.Assign(*this);
    target.SetModify(IsModify());
}
