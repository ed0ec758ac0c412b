// Element nodes: attributes, children, searches, merging and writing.
#include <netsetup/xml-script/CKLXmlElement.h>

#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLXmlAttribute.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlText.h>
#include <netsetup/xml-script/EKLXmlException.h>

#include <cstdlib>
#include <vector>

#define KL_ELEMENT_RAISE(code) \
    throw new EKLXmlException(KL_STD_TAG, "KLXmlElement", __LINE__, code, 0, nullptr, nullptr)

namespace {

bool isBlankText(const IKLXmlNode* node)
{
    CKLString value = node->GetNodeValue();
    const char* p = value;
    for (int i = 0; i < value.GetLength(); ++i)
        if (p[i] != '\n' && p[i] != '\t')
            return false;
    return true;
}

} // namespace

CKLXmlElement::CKLXmlElement() : m_attributes(true), m_children(true) {}

CKLXmlElement::~CKLXmlElement()
{
    // Children go before attributes, as they always have.
    m_children.RemoveAll();
    m_attributes.RemoveAll();
}

int CKLXmlElement::GetNodeType() const { return KL_XML_ELEMENT_NODE; }
const CKLString& CKLXmlElement::GetNodeName() const { return m_name; }
CKLXmlNamedNodeMap* CKLXmlElement::GetAttributes() { return &m_attributes; }
const CKLXmlNamedNodeMap* CKLXmlElement::GetAttributes() const { return &m_attributes; }
CKLXmlNodeList* CKLXmlElement::GetChildNodes() const { return &m_children; }
void CKLXmlElement::Destroy() { release(); }
void CKLXmlElement::setNodeName(const char* name) { m_name = name ? name : ""; }
void CKLXmlElement::SetNodeName(const char* name) { setNodeName(name); }
const CKLString& CKLXmlElement::GetTagName() const { return m_name; }

void CKLXmlElement::Clear()
{
    m_name = "";
    m_attributes.RemoveAll();
    m_children.RemoveAll();
}

void CKLXmlElement::SetPrefix(const char* prefix)
{
    m_name = withPrefix(prefix);
}

CKLXmlElement& CKLXmlElement::operator=(const CKLXmlElement& other)
{
    if (&other == this)
        return *this;
    copy(other);
    m_name = other.m_name;
    m_attributes.RemoveAll();
    for (CKLXmlNodeConstIterator it = other.m_attributes.ConstIterator(); !it.IsDone(); it.Next())
        SetAttribute(it.Current()->GetNodeName(), it.Current()->GetNodeValue());
    CopyChildNodes(&other, true);
    return *this;
}

void CKLXmlElement::CopyChildNodes(const CKLXmlElement* source, bool clear)
{
    CKLXmlDocument* document = GetOwnerDocument();
    if (!document || !source || source == this)
        return;
    document->copyNodeList(&source->m_children, &m_children, this, clear);
}

CKLString CKLXmlElement::GetAttribute(const char* name) const
{
    IKLXmlNode* attribute = m_attributes.GetNamedItem(name ? name : "");
    return attribute ? attribute->GetNodeValue() : CKLString();
}

int CKLXmlElement::GetAttributeInt32Value(const char* name, int defaultValue) const
{
    CKLString value = GetAttribute(name);
    if (value.GetLength() == 0 || !value.IsNumeric())
        return defaultValue;
    long long parsed = std::strtoll(value, nullptr, 10);
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(parsed)));
}

bool CKLXmlElement::GetAttributeBooleanValue(const char* name, bool defaultValue) const
{
    CKLString value = GetAttribute(name);
    if (value.GetLength() == 0)
        return defaultValue;
    return value.ToBoolean(defaultValue);
}

CKLXmlAttribute* CKLXmlElement::GetAttributeNode(const char* name) const
{
    // A null name is the caller's fault, which the map reports (error 4).
    return static_cast<CKLXmlAttribute*>(m_attributes.GetNamedItem(name));
}

void CKLXmlElement::RemoveAttribute(const char* name)
{
    m_attributes.RemoveNamedItem(name);
}

void CKLXmlElement::SetAttribute(const char* name, const char* value)
{
    if (!name || !value)
        KL_ELEMENT_RAISE(KL_XML_ERROR_NULL);
    CKLXmlAttribute* attribute = GetAttributeNode(name);
    if (!attribute) {
        CKLXmlDocument* document = GetOwnerDocument();
        if (!document)
            KL_ELEMENT_RAISE(KL_XML_ERROR_NULL);
        attribute = document->CreateAttribute(name);
        SetAttributeNode(attribute);
    }
    attribute->SetNodeValue(value);
}

CKLXmlAttribute* CKLXmlElement::SetAttributeNode(CKLXmlAttribute* attribute)
{
    // The replaced attribute is already destroyed: its address only tells that one was replaced,
    // so it is not converted as an object.
    return reinterpret_cast<CKLXmlAttribute*>(m_attributes.SetNamedItem(attribute));
}

void CKLXmlElement::collectElements(const CKLXmlNodeList* children, const char* name, CKLXmlNodeList& result)
{
    if (!children)
        return;
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* node = it.Current();
        if (node->GetNodeType() != KL_XML_ELEMENT_NODE)
            continue;
        if (node->GetNodeName() == name)
            result.AppendChild(node);
        collectElements(node->GetChildNodes(), name, result);
    }
}

void CKLXmlElement::GetElementsByTagName(const char* name, CKLXmlNodeList& result) const
{
    collectElements(&m_children, name ? name : "", result);
}

CKLXmlElement* CKLXmlElement::GetFirstElementByTagName(const char* name) const
{
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* node = it.Current();
        if (node->GetNodeType() == KL_XML_ELEMENT_NODE && node->GetNodeName() == (name ? name : ""))
            return static_cast<CKLXmlElement*>(node);
    }
    return nullptr;
}

void CKLXmlElement::splitPath(const char* path, CKLString& first, CKLString& rest)
{
    // A '/' that comes first is part of the name, so such a path is one name.
    CKLString whole(path ? path : "");
    int slash = whole.Find('/');
    first = whole;
    rest = "";
    if (slash > 0) {
        first = whole.SubString(0, slash);
        rest = whole.SubString(slash + 1);
    }
}

CKLXmlElement* CKLXmlElement::GetFirstElementByPath(const char* path, bool create)
{
    CKLString first, rest;
    CKLXmlElement::splitPath(path, first, rest);
    CKLXmlElement* found = GetFirstElementByTagName(first);
    if (!found) {
        CKLXmlDocument* document = GetOwnerDocument();
        if (!create || !document)
            return nullptr;
        found = document->CreateElement(first);
        AppendChild(found);
    }
    return rest.GetLength() > 0 ? found->GetFirstElementByPath(rest, create) : found;
}

CKLXmlElement* CKLXmlElement::GetFirstElementByAttribute(const char* tagName, const char* attribute,
                                                         const char* value) const
{
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* node = it.Current();
        if (node->GetNodeType() != KL_XML_ELEMENT_NODE || node->GetNodeName() != (tagName ? tagName : ""))
            continue;
        CKLXmlAttribute* found = static_cast<CKLXmlElement*>(node)->GetAttributeNode(attribute);
        if (found && found->GetNodeValue() == (value ? value : ""))
            return static_cast<CKLXmlElement*>(node);
    }
    return nullptr;
}

CKLXmlText* CKLXmlElement::GetTextNode() const
{
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next())
        if (it.Current()->GetNodeType() == KL_XML_TEXT_NODE)
            return static_cast<CKLXmlText*>(it.Current());
    return nullptr;
}

namespace {

// The loader splits a long character run into adjacent text nodes; the first such run is the
// element's text.
std::vector<CKLXmlText*> firstTextRun(const CKLXmlNodeList& children)
{
    std::vector<CKLXmlText*> run;
    for (CKLXmlNodeConstIterator it = children.ConstIterator(); !it.IsDone(); it.Next()) {
        if (it.Current()->GetNodeType() == KL_XML_TEXT_NODE)
            run.push_back(static_cast<CKLXmlText*>(it.Current()));
        else if (!run.empty())
            break;
    }
    return run;
}

} // namespace

CKLString CKLXmlElement::GetText() const
{
    CKLString text;
    for (CKLXmlText* piece : firstTextRun(m_children))
        text += piece->GetNodeValue();
    return text;
}

void CKLXmlElement::SetText(const char* text)
{
    std::vector<CKLXmlText*> run = firstTextRun(m_children);
    // The new text replaces the whole run, so that reading it back gives exactly what was set.
    for (size_t i = 1; i < run.size(); ++i)
        RemoveChild(run[i]);
    CKLXmlText* node = run.empty() ? nullptr : run.front();
    if (text && *text) {
        if (node) {
            node->SetNodeValue(text);
            return;
        }
        if (CKLXmlDocument* document = GetOwnerDocument())
            AppendChild(document->CreateText(text));
        return;
    }
    if (node)
        RemoveChild(node);
}

void CKLXmlElement::MargeElement(const CKLXmlElement* source, const char* keyAttribute)
{
    CKLXmlDocument* document = GetOwnerDocument();
    if (!document || !source || source == this)
        return;
    for (CKLXmlNodeConstIterator it = source->m_attributes.ConstIterator(); !it.IsDone(); it.Next())
        SetAttribute(it.Current()->GetNodeName(), it.Current()->GetNodeValue());
    bool keyed = keyAttribute && *keyAttribute;
    for (CKLXmlNodeConstIterator it = source->m_children.ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* child = it.Current();
        CKLXmlElement* match = nullptr;
        if (child->GetNodeType() == KL_XML_ELEMENT_NODE) {
            CKLXmlElement* element = static_cast<CKLXmlElement*>(child);
            match = keyed ? GetFirstElementByAttribute(element->GetNodeName(), keyAttribute,
                                                       element->GetAttribute(keyAttribute))
                          : GetFirstElementByTagName(element->GetNodeName());
            if (match) {
                match->MargeElement(element, keyAttribute);
                continue;
            }
        }
        AppendChild(document->CreateCopyNode(child));
    }
}

void CKLXmlElement::RemoveElements(const char* attribute, const char* value, KLXML_JUDGE relation)
{
    CKLString right(value ? value : "");
    for (CKLXmlNodeIterator it = m_children.Iterator(); !it.IsDone();) {
        IKLXmlNode* node = it.Current();
        if (node->GetNodeType() != KL_XML_ELEMENT_NODE) {
            it.Next();
            continue;
        }
        CKLXmlElement* element = static_cast<CKLXmlElement*>(node);
        CKLXmlAttribute* found = element->GetAttributeNode(attribute);
        bool remove = false;
        if (found) {
            CKLString left = found->GetNodeValue();
            switch (relation) {
            case KLXML_JUDGE_LESS: remove = left < right; break;
            case KLXML_JUDGE_GREATER: remove = left > right; break;
            case KLXML_JUDGE_LESS_EQUAL: remove = left <= right; break;
            case KLXML_JUDGE_GREATER_EQUAL: remove = left >= right; break;
            case KLXML_JUDGE_EQUAL: remove = left == right; break;
            case KLXML_JUDGE_NOT_EQUAL: remove = left != right; break;
            default: break;
            }
        }
        if (remove) {
            it.Erase();
            continue;
        }
        element->RemoveElements(attribute, value, relation);
        it.Next();
    }
}

void CKLXmlElement::SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag)
{
    CKLXmlDocument* document = GetOwnerDocument();
    bool content = false, mixed = false;
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* child = it.Current();
        if (child->GetNodeType() != KL_XML_TEXT_NODE) {
            content = true;
        } else if (!isBlankText(child)) {
            content = true;
            mixed = true;
        }
    }
    if (document && !inlineFlag)
        document->writeTab(stream, depth);
    write(stream, "<");
    write(stream, m_name);
    for (CKLXmlNodeConstIterator it = m_attributes.ConstIterator(); !it.IsDone(); it.Next())
        it.Current()->SaveNode(stream, depth, false, false);
    if (content && !first) {
        write(stream, ">");
        if (document && !mixed)
            document->writeCrLf(stream);
        for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next())
            it.Current()->SaveNode(stream, depth + 1, false, mixed);
        if (document && !mixed)
            document->writeTab(stream, depth);
        write(stream, "</");
        write(stream, m_name);
        write(stream, ">");
    } else {
        write(stream, "/>");
    }
    if (document && !first && !inlineFlag)
        document->writeCrLf(stream);
}

void CKLXmlElement::Save(IKLStream& stream, bool escape)
{
    CKLXmlDocument* document = GetOwnerDocument();
    bool wasOpen = stream.IsOpen();
    if (document && escape)
        document->fillEscapeTable();
    try {
        if (!wasOpen)
            stream.Open(KL_OPEN_MODE_WRITE);
        SaveNode(stream, 0, false, false);
    } catch (...) {
        if (document)
            document->clearEscapeTable();
        KLTranslateCurrentException(KL_STD_TAG, "KLXmlDocument", __LINE__);
    }
    if (document)
        document->clearEscapeTable();
    if (!wasOpen)
        stream.Close();
}
