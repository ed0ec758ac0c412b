// XML documents: node creation, copying, merging, loading through the pull parser and writing.
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLXmlAttribute.h>
#include <netsetup/xml-script/CKLXmlComment.h>
#include <netsetup/xml-script/CKLXmlText.h>
#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/PXP_Parser.h>

#include <cstring>
#include <new>
#include <vector>

#define KL_DOCUMENT_RAISE(code) \
    throw new EKLXmlException(KL_STD_TAG, "KLXmlDocument", __LINE__, code, 0, nullptr, nullptr)

const _KLXML_ESCAPE_INFO CKLXmlDocument::m_pEscapeInfos[] = {
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'"', "&quot;"}, {0, nullptr},
};

namespace {

// The configuration every loader of documents hands the parser.
constexpr PXP_ConfigData kLoadConfig = {32704, 32, CKLXmlDocument::kMaxDepth, 4096, 32, 512, 1024, 10};
// Room for "prefix:name": namespace prefixes are at most 16 bytes, an attribute's name shorter
// than the tag's name area.
constexpr int kQualifiedNameRoom = kLoadConfig.attributeNameArea + 32;

// Variants enter their XML kind with a document of this library.
[[maybe_unused]] const bool documentsForVariants =
    (IKLVariantDocument::SetFactory([]() -> IKLVariantDocument* { return new CKLXmlDocument(); }), true);

template <typename Node>
Node* created(Node* node, CKLXmlDocument* owner)
{
    if (!node)
        throw new EKLMemoryAllocException(KL_STD_TAG, "KLXmlDocument", __LINE__);
    node->setOwnerDocument(owner);
    return node;
}

} // namespace

CKLXmlDocument::CKLXmlDocument()
    : m_children(true), m_version("1.0"), m_encoding("utf-8"), m_format(false), m_crlf(true),
      m_escape(true), m_tab("\t"), m_crlfText("\r\n"), m_escapeActive(false)
{
    std::memset(m_escapeTable, 0, sizeof m_escapeTable);
}

CKLXmlDocument::~CKLXmlDocument()
{
    m_children.RemoveAll();
}

int CKLXmlDocument::GetNodeType() const { return KL_XML_DOCUMENT_NODE; }
const CKLString& CKLXmlDocument::GetNodeName() const
{
    static const CKLString name("#document");
    return name;
}
CKLXmlNodeList* CKLXmlDocument::GetChildNodes() const { return &m_children; }
void CKLXmlDocument::Destroy() { delete this; }

bool CKLXmlDocument::Equals(const IKLXmlNode* other) const
{
    if (!IKLXmlNode::Equals(other))
        return false;
    const CKLXmlDocument* document = static_cast<const CKLXmlDocument*>(other);
    return m_version == document->m_version && m_encoding == document->m_encoding;
}

void CKLXmlDocument::AssignDocument(const IKLVariantDocument& other)
{
    if (const auto* document = dynamic_cast<const CKLXmlDocument*>(&other))
        *this = *document;
}

bool CKLXmlDocument::EqualsDocument(const IKLVariantDocument& other) const
{
    const auto* document = dynamic_cast<const CKLXmlDocument*>(&other);
    return document && Equals(document);
}

CKLString CKLXmlDocument::DocumentText() const
{
    return ToString(false);
}

void CKLXmlDocument::Clear()
{
    m_children.RemoveAll();
    m_arena.Release();
    m_version = "1.0";
    m_encoding = "utf-8";
}

CKLXmlDocument& CKLXmlDocument::operator=(const CKLXmlDocument& other)
{
    if (&other == this)
        return *this;
    copy(other);
    m_version = other.m_version;
    m_encoding = other.m_encoding;
    m_format = other.m_format;
    m_crlf = other.m_crlf;
    m_escape = other.m_escape;
    m_tab = other.m_tab;
    m_fileType = other.m_fileType;
    m_fileName = other.m_fileName;
    m_children.RemoveAll();
    m_arena.Release();
    copyNodeList(&other.m_children, &m_children, this, false);
    return *this;
}

const CKLString& CKLXmlDocument::GetVersion() const { return m_version; }
void CKLXmlDocument::SetVersion(const char* version) { m_version = version ? version : ""; }
const CKLString& CKLXmlDocument::GetEncoding() const { return m_encoding; }
void CKLXmlDocument::SetEncoding(const char* encoding) { m_encoding = encoding ? encoding : ""; }
const CKLString& CKLXmlDocument::GetFileName() const { return m_fileName; }
void CKLXmlDocument::SetFileName(const char* name) { m_fileName = name ? name : ""; }
const CKLString& CKLXmlDocument::GetFilePath() const { return m_filePath; }
void CKLXmlDocument::SetFilePath(const char* path) { m_filePath = path ? path : ""; }
const CKLString& CKLXmlDocument::GetFileType() const { return m_fileType; }
void CKLXmlDocument::SetFileType(const char* type) { m_fileType = type ? type : ""; }
const CKLString& CKLXmlDocument::GetUserString() const { return m_userString; }
void CKLXmlDocument::SetUserString(const char* text) { m_userString = text ? text : ""; }
void CKLXmlDocument::SetFormatFlag(bool on) { m_format = on; }
bool CKLXmlDocument::IsFormatFlag() const { return m_format; }
void CKLXmlDocument::SetCrLfFlag(bool on) { m_crlf = on; }
bool CKLXmlDocument::IsCrLfFlag() const { return m_crlf; }
void CKLXmlDocument::SetEscapeFlag(bool on) { m_escape = on; }
void CKLXmlDocument::SetTabString(const char* text) { m_tab = text ? text : ""; }
const CKLString& CKLXmlDocument::GetTabString() const { return m_tab; }
void CKLXmlDocument::SetCrLfString(const char* text) { m_crlfText = text ? text : ""; }
const CKLString& CKLXmlDocument::GetCrLfString() const { return m_crlfText; }

const CKLString& CKLXmlDocument::GetTabString(int depth)
{
    if (depth < 0)
        depth = 0;
    auto found = m_tabCache.find(depth);
    if (found != m_tabCache.end())
        return found->second;
    CKLString text;
    for (int i = 0; i < depth; ++i)
        text += m_tab;
    return m_tabCache[depth] = text;
}

void CKLXmlDocument::GetElementsByTagName(const char* name, CKLXmlNodeList& result) const
{
    CKLXmlElement::collectElements(&m_children, name ? name : "", result);
}

CKLXmlElement* CKLXmlDocument::GetRootElement() const
{
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next())
        if (it.Current()->GetNodeType() == KL_XML_ELEMENT_NODE)
            return static_cast<CKLXmlElement*>(it.Current());
    return nullptr;
}

CKLXmlElement* CKLXmlDocument::GetFirstElementByPath(const char* path, bool create)
{
    CKLString first, rest;
    CKLXmlElement::splitPath(path, first, rest);
    CKLXmlElement* root = GetRootElement();
    if (!root) {
        if (!create)
            return nullptr;
        root = CreateElement(first);
        AppendChild(root);
    }
    if (root->GetNodeName() != first)
        return nullptr;
    return rest.GetLength() > 0 ? root->GetFirstElementByPath(rest, create) : root;
}

CKLXmlElement* CKLXmlDocument::CreateElement(const char* name)
{
    CKLXmlElement* element = created(new (std::nothrow) CKLXmlElement(), this);
    element->setNodeName(name);
    return element;
}

CKLXmlAttribute* CKLXmlDocument::CreateAttribute(const char* name)
{
    CKLXmlAttribute* attribute = created(new (std::nothrow) CKLXmlAttribute(), this);
    attribute->setNodeName(name);
    return attribute;
}

CKLXmlText* CKLXmlDocument::CreateText(const char* text)
{
    CKLXmlText* node = created(new (std::nothrow) CKLXmlText(), this);
    node->SetNodeValue(text);
    return node;
}

CKLXmlComment* CKLXmlDocument::CreateComment(const char* text)
{
    CKLXmlComment* node = created(new (std::nothrow) CKLXmlComment(), this);
    node->SetNodeValue(text);
    return node;
}

IKLXmlNode* CKLXmlDocument::CreateCopyNode(const IKLXmlNode* source)
{
    if (!source)
        KL_DOCUMENT_RAISE(KL_XML_ERROR_NULL);
    IKLXmlNode* copy = nullptr;
    switch (source->GetNodeType()) {
    case KL_XML_DOCUMENT_NODE: {
        CKLXmlDocument* document = new (std::nothrow) CKLXmlDocument();
        if (!document)
            throw new EKLMemoryAllocException(KL_STD_TAG, "KLXmlDocument", __LINE__);
        *document = *static_cast<const CKLXmlDocument*>(source);
        return document;
    }
    case KL_XML_ELEMENT_NODE: {
        CKLXmlElement* element = CreateElement(source->GetNodeName());
        try {
            *element = *static_cast<const CKLXmlElement*>(source);
        } catch (...) {
            element->Destroy();
            throw;
        }
        return element;
    }
    case KL_XML_ATTRIBUTE_NODE:
        copy = CreateAttribute(source->GetNodeName());
        copy->SetNodeValue(source->GetNodeValue());
        break;
    case KL_XML_TEXT_NODE: copy = CreateText(source->GetNodeValue()); break;
    case KL_XML_COMMENT_NODE: copy = CreateComment(source->GetNodeValue()); break;
    default: return nullptr;
    }
    copy->copy(*source);
    return copy;
}

void CKLXmlDocument::copyNodeList(const CKLXmlNodeList* source, CKLXmlNodeList* target, IKLXmlNode* parent,
                                  bool clear)
{
    if (!source || !target)
        return;
    if (source == target) {
        // Copying a list into itself: take the copies first so the walk never meets them.
        if (clear)
            return;
        std::vector<IKLXmlNode*> copies;
        for (CKLXmlNodeConstIterator it = source->ConstIterator(); !it.IsDone(); it.Next())
            copies.push_back(CreateCopyNode(it.Current()));
        for (IKLXmlNode* copy : copies) {
            target->AppendChild(copy);
            copy->setParentNode(parent);
        }
        return;
    }
    if (clear)
        target->RemoveAll();
    for (CKLXmlNodeConstIterator it = source->ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* copy = CreateCopyNode(it.Current());
        if (!copy)
            continue;
        target->AppendChild(copy);
        copy->setParentNode(parent);
    }
}

void CKLXmlDocument::Marge(const CKLXmlDocument* source, const char* keyAttribute)
{
    if (!source || source == this)
        return;
    CKLXmlElement* from = source->GetRootElement();
    if (!from)
        return;
    CKLXmlElement* root = GetRootElement();
    if (!root) {
        root = CreateElement(from->GetNodeName());
        AppendChild(root);
    }
    root->MargeElement(from, keyAttribute);
}

void CKLXmlDocument::RemoveElements(const char* attribute, const char* value, KLXML_JUDGE relation)
{
    if (CKLXmlElement* root = GetRootElement())
        root->RemoveElements(attribute, value, relation);
}

// ---- writing

void CKLXmlDocument::writeTab(IKLStream& stream, int depth)
{
    if (m_format)
        write(stream, GetTabString(depth));
}

void CKLXmlDocument::writeCrLf(IKLStream& stream)
{
    if (m_format && m_crlf)
        write(stream, m_crlfText);
}

void CKLXmlDocument::fillEscapeTable()
{
    for (const _KLXML_ESCAPE_INFO* info = m_pEscapeInfos; info->character; ++info)
        m_escapeTable[static_cast<unsigned char>(info->character)] = info->entity;
    m_escapeActive = true;
}

void CKLXmlDocument::clearEscapeTable()
{
    std::memset(m_escapeTable, 0, sizeof m_escapeTable);
    m_escapeActive = false;
}

void CKLXmlDocument::clearTabCache() { m_tabCache.clear(); }

void CKLXmlDocument::escapeString(const CKLString& text, CKLString& output) const
{
    if (!m_escapeActive) {
        output += text;
        return;
    }
    const char* p = text;
    int length = text.GetLength();
    int runStart = 0;
    for (int i = 0; i < length; ++i) {
        const char* entity = m_escapeTable[static_cast<unsigned char>(p[i])];
        if (!entity)
            continue;
        if (i > runStart)
            output.Append(p + runStart, i - runStart);
        output += entity;
        runStart = i + 1;
    }
    if (length > runStart)
        output.Append(p + runStart, length - runStart);
}

void CKLXmlDocument::SaveNode(IKLStream& stream, int depth, bool first, bool)
{
    write(stream, "<?xml");
    if (m_version.GetLength() > 0) {
        write(stream, " version=\"");
        write(stream, m_version);
        write(stream, "\"");
    }
    if (m_encoding.GetLength() > 0) {
        write(stream, " encoding=\"");
        write(stream, m_encoding);
        write(stream, "\"");
    }
    write(stream, "?>");
    bool content = false, mixed = false;
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* child = it.Current();
        if (child->GetNodeType() != KL_XML_TEXT_NODE) {
            content = true;
            continue;
        }
        CKLString value = child->GetNodeValue();
        const char* v = value;
        for (int i = 0; i < value.GetLength(); ++i) {
            if (v[i] != '\n' && v[i] != '\t') {
                content = mixed = true;
                break;
            }
        }
    }
    if (!content || first)
        return;
    if (!mixed)
        writeCrLf(stream);
    for (CKLXmlNodeConstIterator it = m_children.ConstIterator(); !it.IsDone(); it.Next())
        it.Current()->SaveNode(stream, depth, false, mixed);
}

void CKLXmlDocument::Save(IKLStream& stream)
{
    bool wasOpen = stream.IsOpen();
    KL_TRY
    {
        clearTabCache();
        if (m_escape)
            fillEscapeTable();
        if (!wasOpen)
            stream.Open(KL_OPEN_MODE_WRITE);
        SaveNode(stream, 0, false, false);
        clearTabCache();
        clearEscapeTable();
        if (!wasOpen)
            stream.Close();
    }
    catch (...) {
        clearTabCache();
        clearEscapeTable();
        KLTranslateCurrentException(KL_STD_TAG, "KLXmlDocument", __LINE__);
    }
}

// ---- loading

template <typename Node>
Node* CKLXmlDocument::loaded()
{
    static_assert(alignof(Node) <= CKLXmlArena::kAlignment);
    void* place = m_arena.Allocate(sizeof(Node));
    if (!place)
        throw new EKLMemoryAllocException(KL_STD_TAG, "KLXmlDocument", __LINE__);
    Node* node = new (place) Node();
    node->m_inArena = true;
    node->setOwnerDocument(this);
    return node;
}

void CKLXmlDocument::Load(IKLStream& stream)
{
    bool opened = false;
    KL_TRY
    {
        if (!stream.IsOpen()) {
            stream.Open(KL_OPEN_MODE_READ);
            opened = true;
        }
        Clear();
        PXP_Parser parser;
        CKLXmlStream input(&stream);
        auto raise = [&](int xmlCode, int parserCode, const CKLXmlElement* element) {
            EKLXmlException* e = new EKLXmlException(KL_STD_TAG, "KLXmlDocument", __LINE__, xmlCode, parserCode,
                                                     stream.GetStreamName(), element);
            if (opened)
                stream.Close();
            throw e;
        };
        if (!parser.initialize(kLoadConfig) || !parser.setInput(&input))
            raise(KL_XML_ERROR_PARSER, parser.getError(), nullptr);

        struct Open {
            IKLXmlNode* node;
            int namespaces;
        };
        std::vector<Open> stack{{this, 0}};
        // "prefix:local" for a qualified name; the parser's limits keep both parts short.
        char name[kQualifiedNameRoom];
        auto prefixed = [](char* out, const char* prefix, const char* local) -> const char* {
            size_t prefixLength = std::strlen(prefix), localLength = std::strlen(local);
            std::memcpy(out, prefix, prefixLength);
            out[prefixLength] = ':';
            std::memcpy(out + prefixLength + 1, local, localLength + 1);
            return out;
        };
        const CKLXmlElement* last = nullptr;
        for (;;) {
            int event = parser.next();
            if (event == PXP_EVENT_END_DOCUMENT)
                break;
            if (event == PXP_EVENT_ERROR)
                raise(KL_XML_ERROR_PARSER, parser.getError(), last);
            switch (event) {
            case PXP_EVENT_START_DOCUMENT: {
                SetVersion(parser.getVersion());
                if (m_version != "1.0")
                    raise(KL_XML_ERROR_VERSION, 0, nullptr);
                SetEncoding(parser.getCharacterEncodingScheme());
                break;
            }
            case PXP_EVENT_START_TAG: {
                CKLXmlElement* element = loaded<CKLXmlElement>();
                const char* prefix = parser.getPrefix();
                if (prefix && *prefix)
                    element->setNodeName(prefixed(name, prefix, parser.getLocalName()));
                else
                    element->setNodeName(parser.getLocalName());
                stack.back().node->AppendChild(element);
                auto attributeNamed = [&](const char* attributeName) {
                    CKLXmlAttribute* added = loaded<CKLXmlAttribute>();
                    added->setNodeName(attributeName);
                    element->SetAttributeNode(added);
                    return added;
                };
                int count = parser.getNamespaceCount();
                for (int i = stack.back().namespaces; i < count; ++i) {
                    const char* declared = parser.getNamespacePrefix(i);
                    const char* attribute = declared && *declared ? prefixed(name, "xmlns", declared) : "xmlns";
                    const char* uri = parser.getNamespaceURI(i);
                    CKLXmlAttribute* held = element->GetAttributeNode(attribute);
                    if (!uri || held)
                        element->SetAttribute(attribute, uri);
                    else
                        attributeNamed(attribute)->SetNodeValue(uri);
                }
                for (int i = 0; i < parser.getAttributeCount(); ++i) {
                    const char* attributePrefix = parser.getAttributePrefix(i);
                    const char* attribute = attributePrefix && *attributePrefix
                                                ? prefixed(name, attributePrefix, parser.getAttributeName(i))
                                                : parser.getAttributeName(i);
                    // The first non-empty value of a name stays.
                    CKLXmlAttribute* held = element->GetAttributeNode(attribute);
                    if (held && held->GetNodeValue().GetLength() != 0)
                        continue;
                    const char* value = parser.getAttributeValue(i);
                    if (!held && value)
                        attributeNamed(attribute)->SetNodeValue(value);
                    else
                        element->SetAttribute(attribute, value);
                }
                stack.push_back({element, count});
                last = element;
                break;
            }
            case PXP_EVENT_END_TAG:
                if (stack.size() > 1)
                    stack.pop_back();
                break;
            // A CDATA section's content is text like any other; saving escapes it.
            case PXP_EVENT_TEXT:
            case PXP_EVENT_CDATA: {
                CKLXmlText* text = loaded<CKLXmlText>();
                text->SetNodeValue(parser.getText());
                stack.back().node->AppendChild(text);
                break;
            }
            case PXP_EVENT_COMMENT: {
                CKLXmlComment* comment = loaded<CKLXmlComment>();
                comment->SetNodeValue(parser.getText());
                stack.back().node->AppendChild(comment);
                break;
            }
            default: break;
            }
        }
        if (opened)
            stream.Close();
    }
    KL_TRANSLATE(KL_STD_TAG, "KLXmlDocument")
}
