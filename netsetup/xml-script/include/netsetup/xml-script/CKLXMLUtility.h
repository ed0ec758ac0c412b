// Builders of XML text pieces and checks of loaded documents. Nothing here throws: every failure
// is false. The builders do not escape.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLXmlDocument;
class CKLXmlElement;
class IKLStream;

enum _KL_XML_TAGTYPE : int32_t {
    KL_XML_TAGTYPE_START = 0,
    KL_XML_TAGTYPE_START_NOCLOSE = 1,
    KL_XML_TAGTYPE_CLOSE = 2,
    KL_XML_TAGTYPE_EMPTY = 3,
};

class CKLXMLUtility {
public:
    static bool MakeNodeName(CKLString& output, const char* localName, const char* prefix);
    static bool MakeXMLElementTag(CKLString& output, _KL_XML_TAGTYPE kind, const char* localName, const char* prefix);
    static bool MakeXMLNamespaceDeclaration(CKLString& output, const char* uri, const char* prefix);
    static bool MakeXMLAttribute(CKLString& output, const char* name, const char* prefix, const char* value);
    static bool ConvertPredefinedEntities(const char* text, CKLString& output);
    static bool ValidateXMLDeclaration(const CKLXmlDocument& document);
    // Whether the stream's text holds a document type declaration ("<!D"), which no peer of the
    // engine sends: its readers refuse such a document instead of reading it. Reads the stream from
    // its start and leaves it closed.
    static bool HasDocumentTypeDeclaration(IKLStream& stream);
    static bool ValidateXMLElement(const CKLXmlElement& element, const char* localName, const char* uri);
    static bool ValidateElementName(const CKLXmlElement& element, const char* localName);
    static bool ValidateNamespaceURI(const CKLXmlElement& element, const char* uri);
    static void OutputDebugStream(IKLStream& stream, const char* a, const char* b, bool flag);
};
