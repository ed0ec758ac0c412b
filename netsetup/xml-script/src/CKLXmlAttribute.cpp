// Attribute nodes.
#include <netsetup/xml-script/CKLXmlAttribute.h>

#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

CKLXmlAttribute::CKLXmlAttribute() = default;
CKLXmlAttribute::~CKLXmlAttribute() = default;

int CKLXmlAttribute::GetNodeType() const { return KL_XML_ATTRIBUTE_NODE; }
const CKLString& CKLXmlAttribute::GetNodeName() const { return m_name; }
const CKLString& CKLXmlAttribute::GetNodeValue() const { return m_value; }
void CKLXmlAttribute::SetNodeValue(const char* value) { m_value = value ? value : ""; }
void CKLXmlAttribute::Destroy() { release(); }
void CKLXmlAttribute::Clear() { m_value = ""; }
void CKLXmlAttribute::setNodeName(const char* name) { m_name = name ? name : ""; }

void CKLXmlAttribute::SetPrefix(const char* prefix)
{
    m_name = withPrefix(prefix);
}

CKLXmlAttribute& CKLXmlAttribute::operator=(const CKLXmlAttribute& other)
{
    copy(other);
    m_name = other.m_name;
    m_value = other.m_value;
    return *this;
}

void CKLXmlAttribute::SaveNode(IKLStream& stream, int, bool, bool)
{
    write(stream, " ");
    write(stream, m_name);
    write(stream, "=\"");
    CKLString escaped;
    if (CKLXmlDocument* document = GetOwnerDocument())
        document->escapeString(m_value, escaped);
    else
        escaped = m_value;
    write(stream, escaped);
    write(stream, "\"");
}
