// Builders of XML text pieces and checks of loaded documents.
#include <netsetup/xml-script/CKLXMLUtility.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstring>

namespace {

// Runs `body`; any failure inside becomes false.
template <typename Body>
bool guarded(Body body)
{
    try {
        return body();
    } catch (EKLException* e) {
        e->Destroy();
    } catch (...) {
    }
    return false;
}

const char* text(const char* p) { return p ? p : ""; }

} // namespace

bool CKLXMLUtility::MakeNodeName(CKLString& output, const char* localName, const char* prefix)
{
    return guarded([&] {
        output = "";
        if (!*text(localName))
            return false;
        if (*text(prefix)) {
            output = prefix;
            output += ":";
        }
        output += localName;
        return true;
    });
}

bool CKLXMLUtility::MakeXMLElementTag(CKLString& output, _KL_XML_TAGTYPE kind, const char* localName,
                                      const char* prefix)
{
    return guarded([&] {
        output = "";
        CKLString name;
        if (kind < KL_XML_TAGTYPE_START || kind > KL_XML_TAGTYPE_EMPTY || !MakeNodeName(name, localName, prefix))
            return false;
        output = kind == KL_XML_TAGTYPE_CLOSE ? "</" : "<";
        output += name;
        if (kind == KL_XML_TAGTYPE_START || kind == KL_XML_TAGTYPE_CLOSE)
            output += ">";
        else if (kind == KL_XML_TAGTYPE_EMPTY)
            output += "/>";
        return true;
    });
}

bool CKLXMLUtility::MakeXMLNamespaceDeclaration(CKLString& output, const char* uri, const char* prefix)
{
    return guarded([&] {
        output = "";
        if (!*text(uri))
            return false;
        output = " xmlns";
        if (*text(prefix)) {
            output += ":";
            output += prefix;
        }
        output += "=\"";
        output += uri;
        output += "\"";
        return true;
    });
}

bool CKLXMLUtility::MakeXMLAttribute(CKLString& output, const char* name, const char* prefix, const char* value)
{
    return guarded([&] {
        output = "";
        if (!*text(name))
            return false;
        output = " ";
        if (*text(prefix)) {
            output += prefix;
            output += ":";
        }
        output += name;
        output += "=\"";
        output += text(value);
        output += "\"";
        return true;
    });
}

bool CKLXMLUtility::ConvertPredefinedEntities(const char* source, CKLString& output)
{
    return guarded([&] {
        output = "";
        if (!source)
            return false;
        output = source;
        output.Replace("&", "&amp;");
        output.Replace("<", "&lt;");
        output.Replace(">", "&gt;");
        output.Replace("'", "&apos;");
        output.Replace("\"", "&quot;");
        return true;
    });
}

bool CKLXMLUtility::HasDocumentTypeDeclaration(IKLStream& stream)
{
    constexpr int kPiece = 4096;
    stream.Open(KL_OPEN_MODE_READ);
    unsigned char piece[kPiece + 16];
    int carried = 0;
    bool found = false;
    while (!found) {
        int got = stream.Read(piece + carried, kPiece);
        if (got <= 0)
            break;
        int length = carried + got;
        for (int i = 0; i + 3 <= length && !found; ++i)
            found = piece[i] == '<' && piece[i + 1] == '!' && piece[i + 2] == 'D';
        // The last bytes go round, so a declaration split between two pieces is seen.
        carried = length < 3 ? length : 3;
        std::memmove(piece, piece + length - carried, static_cast<size_t>(carried));
    }
    stream.Close();
    return found;
}

bool CKLXMLUtility::ValidateXMLDeclaration(const CKLXmlDocument& document)
{
    return guarded([&] {
        return document.GetVersion().CompareNoCase("1.0") == 0 && document.GetEncoding().CompareNoCase("utf-8") == 0;
    });
}

bool CKLXMLUtility::ValidateXMLElement(const CKLXmlElement& element, const char* localName, const char* uri)
{
    return ValidateElementName(element, localName) && ValidateNamespaceURI(element, uri);
}

bool CKLXMLUtility::ValidateElementName(const CKLXmlElement& element, const char* localName)
{
    return guarded([&] { return element.GetLocalName() == text(localName); });
}

bool CKLXMLUtility::ValidateNamespaceURI(const CKLXmlElement& element, const char* uri)
{
    return guarded([&] { return element.GetNamespaceURI().CompareNoCase(text(uri)) == 0; });
}

void CKLXMLUtility::OutputDebugStream(IKLStream&, const char*, const char*, bool) {}
