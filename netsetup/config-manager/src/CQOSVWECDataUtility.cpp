// Finding and writing the elements of the config-data XML.
#include <netsetup/config-manager/CQOSVWECDataUtility.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>
#include <netsetup/xml-script/EKLXmlException.h>

#include <string>

namespace {

const char kSourceName[] = "QOSVWECDataUtility";
const char kConfigDataPath[] = "/ws/2008/07/config-data";

const char* text(const char* p) { return p ? p : ""; }

// Input beyond the reading limits is refused as an XML error; the readers turn it into a miss.
[[noreturn]] void refuseInput(int line)
{
    throw new EKLXmlException("KLECM", kSourceName, line, KL_XML_ERROR_INDEX, 0, "", nullptr);
}

bool matchesKind(const CKLXmlElement& element, _QOSV_WEC_DATATYPE kind, const CKLString& uri)
{
    static const char* const kNames[] = {nullptr, "Group", "List", "d"};
    if (kind < QOSV_WEC_DATATYPE_ANY || kind > QOSV_WEC_DATATYPE_DATA)
        return false;
    if (kind != QOSV_WEC_DATATYPE_ANY && element.GetLocalName().Compare(kNames[kind]) != 0)
        return false;
    return element.GetNamespaceURI().CompareNoCase(uri) == 0;
}

struct Segment {
    _QOSV_WEC_DATATYPE kind = QOSV_WEC_DATATYPE_ANY;
    std::string id;
    std::string index;
    bool hasIndex = false;
};

// One path segment: [kind letter "@"] id ["[" index "]" ignored rest].
bool parseSegment(const std::string& segment, Segment& out)
{
    std::string rest = segment;
    size_t at = segment.find('@');
    if (at != std::string::npos) {
        if (at != 1)
            return false;
        switch (segment[0]) {
        case 'G': out.kind = QOSV_WEC_DATATYPE_GROUP; break;
        case 'L': out.kind = QOSV_WEC_DATATYPE_LIST; break;
        case 'D': out.kind = QOSV_WEC_DATATYPE_DATA; break;
        default: return false;
        }
        rest = segment.substr(2);
    }
    size_t open = rest.find('[');
    size_t close = rest.find(']');
    if (open == std::string::npos && close == std::string::npos) {
        out.id = rest;
        return true;
    }
    // Both brackets, the opening one not first and before the closing one.
    if (open == std::string::npos || close == std::string::npos || open == 0 || close < open)
        return false;
    out.id = rest.substr(0, open);
    out.index = rest.substr(open + 1, close - open - 1);
    out.hasIndex = true;
    return true;
}

const CKLXmlElement* findChild(const CKLXmlElement& parent, _QOSV_WEC_DATATYPE kind, const char* id,
                               const char* index)
{
    if (!*text(id) || (index && !*index) || kind > QOSV_WEC_DATATYPE_DATA)
        return nullptr;
    const CKLXmlNodeList* children = parent.GetChildNodes();
    if (!children)
        return nullptr;
    const CKLString uri = CQOSVWECDataUtility::GetConfigDataNamespaceURI();
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        const IKLXmlNode* node = it.Current();
        if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
            continue;
        const auto& element = static_cast<const CKLXmlElement&>(*node);
        if (!matchesKind(element, kind, uri))
            continue;
        if (element.GetAttribute("id").Compare(id) != 0)
            continue;
        if (index && element.GetAttribute("index").Compare(index) != 0)
            continue;
        return &element;
    }
    return nullptr;
}

const CKLXmlElement* walkPath(const CKLXmlElement& root, const char* path)
{
    std::string rest = text(path);
    if (rest.empty())
        return nullptr;
    if (rest.size() > static_cast<size_t>(CQOSVWECDataUtility::kMaxPathLength))
        refuseInput(__LINE__);
    const CKLXmlElement* current = &root;
    int segments = 0;
    while (!rest.empty()) {
        if (++segments > CQOSVWECDataUtility::kMaxPathSegments)
            refuseInput(__LINE__);
        size_t dot = rest.find('.');
        if (dot == 0)
            return nullptr;
        std::string piece = dot == std::string::npos ? rest : rest.substr(0, dot);
        rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        Segment segment;
        if (!parseSegment(piece, segment))
            return nullptr;
        current = findChild(*current, segment.kind, segment.id.c_str(),
                            segment.hasIndex ? segment.index.c_str() : nullptr);
        if (!current)
            return nullptr;
    }
    return current;
}

// The value stays within the reading limit.
CKLString textContent(const CKLXmlElement& element)
{
    CKLString content = element.GetText();
    if (content.GetLength() > CQOSVWECDataUtility::kMaxDataLength)
        refuseInput(__LINE__);
    return content;
}

// Readers: every failure is a miss; engine exceptions are released.
template <typename Body>
auto quietly(Body body, decltype(body()) miss) noexcept -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return miss;
}

void require(bool made)
{
    if (!made)
        throw KLECM_RESULT_INTERNAL_ERROR;
}

// Builders of whole elements let only engine exceptions out.
template <typename Body>
void translated(int line, Body body)
{
    try {
        body();
    } catch (...) {
        KLECMRethrowAsFamily(kSourceName, line);
    }
}

} // namespace

CKLString CQOSVWECDataUtility::GetConfigDataNamespaceURI() { return CKLECMDummyProbe::NamespaceURI(kConfigDataPath); }

const CKLXmlElement* CQOSVWECDataUtility::GetElement(const CKLXmlElement& parent, _QOSV_WEC_DATATYPE kind,
                                                     const char* id, const char* index)
{
    return quietly([&] { return findChild(parent, kind, id, index); }, nullptr);
}

const CKLXmlElement* CQOSVWECDataUtility::GetElementByPath(const CKLXmlElement& root, const char* path)
{
    return quietly([&] { return walkPath(root, path); }, nullptr);
}

bool CQOSVWECDataUtility::GetData(const CKLXmlElement& root, const char* path, CKLString& value)
{
    bool found = quietly(
        [&] {
            value = "";
            const CKLXmlElement* element = walkPath(root, path);
            if (!element || !matchesKind(*element, QOSV_WEC_DATATYPE_DATA, GetConfigDataNamespaceURI()))
                return false;
            value = textContent(*element);
            return true;
        },
        false);
    if (!found)
        quietly([&] { value = ""; return true; }, false);
    return found;
}

void CQOSVWECDataUtility::MakeWECElementStartTag(CKLString& output, const char* elementName, const char* id,
                                                 const char* index, const char* prefix, bool leaveOpen)
{
    translated(__LINE__, [&] {
        output = "";
        if (!*text(elementName) || !*text(id))
            throw KLECM_RESULT_INVALID_PARAMETER;
        CKLString tag;
        CKLString attribute;
        // Ids and indexes come from device data and record keys: escaped, so that a quote or an
        // ampersand cannot end the attribute or break the document SetData sends.
        CKLString escaped;
        MakeXMLElementTag(tag, KL_XML_TAGTYPE_START_NOCLOSE, elementName, prefix);
        ConvertPredefinedEntities(id, escaped);
        MakeXMLAttribute(attribute, "id", nullptr, escaped);
        tag += attribute;
        if (*text(index)) {
            ConvertPredefinedEntities(index, escaped);
            MakeXMLAttribute(attribute, "index", nullptr, escaped);
            tag += attribute;
        }
        if (!leaveOpen)
            tag += ">";
        output = tag;
    });
}

void CQOSVWECDataUtility::MakeWECDataElement(CKLString& output, const char* id, const char* index, const char* value,
                                             const char* prefix)
{
    translated(__LINE__, [&] {
        output = "";
        if (!*text(id))
            throw KLECM_RESULT_INVALID_PARAMETER;
        CKLString escaped;
        CKLString element;
        CKLString endTag;
        ConvertPredefinedEntities(value, escaped);
        MakeWECElementStartTag(element, "d", id, index, prefix, false);
        MakeXMLElementTag(endTag, KL_XML_TAGTYPE_CLOSE, "d", prefix);
        element += escaped;
        element += endTag;
        output = element;
    });
}

void CQOSVWECDataUtility::MakeXMLElementTag(CKLString& output, _KL_XML_TAGTYPE kind, const char* name,
                                            const char* prefix)
{
    require(CKLXMLUtility::MakeXMLElementTag(output, kind, name, prefix));
}

void CQOSVWECDataUtility::MakeXMLAttribute(CKLString& output, const char* name, const char* prefix, const char* value)
{
    require(CKLXMLUtility::MakeXMLAttribute(output, name, prefix, value));
}

void CQOSVWECDataUtility::MakeNodeName(CKLString& output, const char* name, const char* prefix)
{
    require(CKLXMLUtility::MakeNodeName(output, name, prefix));
}

void CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(CKLString& output, const char* uri, const char* prefix)
{
    require(CKLXMLUtility::MakeXMLNamespaceDeclaration(output, uri, prefix));
}

void CQOSVWECDataUtility::ConvertPredefinedEntities(const char* text, CKLString& output)
{
    require(CKLXMLUtility::ConvertPredefinedEntities(text, output));
}
