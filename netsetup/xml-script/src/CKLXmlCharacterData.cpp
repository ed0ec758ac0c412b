// Text and comment nodes.
#include <netsetup/xml-script/CKLXmlCharacterData.h>

#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLXmlComment.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlText.h>

CKLXmlCharacterData::CKLXmlCharacterData() = default;
CKLXmlCharacterData::~CKLXmlCharacterData() = default;
const CKLString& CKLXmlCharacterData::GetNodeValue() const { return m_value; }
void CKLXmlCharacterData::SetNodeValue(const char* value) { m_value = value ? value : ""; }
void CKLXmlCharacterData::Clear() { m_value = ""; }

int CKLXmlText::GetNodeType() const { return KL_XML_TEXT_NODE; }
const CKLString& CKLXmlText::GetNodeName() const
{
    static const CKLString name("#text");
    return name;
}
void CKLXmlText::Destroy() { release(); }

CKLXmlText& CKLXmlText::operator=(const CKLXmlText& other)
{
    copy(other);
    m_value = other.m_value;
    return *this;
}

void CKLXmlText::SaveNode(IKLStream& stream, int, bool, bool)
{
    CKLXmlDocument* document = GetOwnerDocument();
    CKLString escaped;
    if (document)
        document->escapeString(m_value, escaped);
    else
        escaped = m_value;
    if (document && document->IsFormatFlag()) {
        const char* p = escaped;
        int begin = 0, end = escaped.GetLength();
        while (begin < end && (p[begin] == '\n' || p[begin] == '\t'))
            ++begin;
        while (end > begin && (p[end - 1] == '\n' || p[end - 1] == '\t'))
            --end;
        stream.Write(reinterpret_cast<const unsigned char*>(p + begin), end - begin);
        return;
    }
    write(stream, escaped);
}

int CKLXmlComment::GetNodeType() const { return KL_XML_COMMENT_NODE; }
const CKLString& CKLXmlComment::GetNodeName() const
{
    static const CKLString name("#comment");
    return name;
}
void CKLXmlComment::Destroy() { release(); }

CKLXmlComment& CKLXmlComment::operator=(const CKLXmlComment& other)
{
    copy(other);
    m_value = other.m_value;
    return *this;
}

void CKLXmlComment::SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag)
{
    CKLXmlDocument* document = GetOwnerDocument();
    if (document && !inlineFlag)
        document->writeTab(stream, depth);
    write(stream, "<!--");
    write(stream, m_value);
    write(stream, "-->");
    if (document && !first && !inlineFlag)
        document->writeCrLf(stream);
}
