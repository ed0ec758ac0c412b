// Conventions of the configuration service's config-data XML: groups, lists and data elements
// found by kind, id and index or by a dotted path, and the text pieces the service writes.
//
// Readers never throw: a miss, a malformed path or input beyond the reading limits is null or
// false. Builders replace their output and throw on failure (see each one). No state is kept, so
// any thread may call; the caller keeps the elements unchanged while a reader walks them.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/xml-script/CKLXMLUtility.h>

#include <cstdint>

class CKLXmlElement;

enum _QOSV_WEC_DATATYPE : int32_t {
    QOSV_WEC_DATATYPE_ANY = 0,
    QOSV_WEC_DATATYPE_GROUP = 1,
    QOSV_WEC_DATATYPE_LIST = 2,
    QOSV_WEC_DATATYPE_DATA = 3,
};

class CQOSVWECDataUtility {
public:
    // Limits of what the readers accept from a device's reply: longer paths, more segments or a
    // longer data text are refused like a miss.
    static constexpr int kMaxPathLength = 4096;
    static constexpr int kMaxPathSegments = 64;
    static constexpr int kMaxDataLength = 1 << 20;

    // The config-data namespace under the service's namespace host setting.
    static CKLString GetConfigDataNamespaceURI();

    // The first child of `parent` of the kind with this "id" (and "index" when not null); null
    // for an empty id, an empty index or a kind above 3.
    static const CKLXmlElement* GetElement(const CKLXmlElement& parent, _QOSV_WEC_DATATYPE kind, const char* id,
                                           const char* index);
    // Walks "G@id.L@id[index].D@id" one level per segment; null for a miss or a malformed path.
    static const CKLXmlElement* GetElementByPath(const CKLXmlElement& root, const char* path);
    // The text of the data element at the path; false (and an empty value) when there is none.
    static bool GetData(const CKLXmlElement& root, const char* path, CKLString& value);

    // Throw only engine exceptions: an empty name or id, a failed text piece, anything else
    // caught inside arrives as an EKLUnexpectedException (memory: EKLMemoryAllocException).
    static void MakeWECElementStartTag(CKLString& output, const char* elementName, const char* id, const char* index,
                                       const char* prefix, bool leaveOpen);
    static void MakeWECDataElement(CKLString& output, const char* id, const char* index, const char* value,
                                   const char* prefix);

    // Throw the result value 15 when the text piece cannot be made (empty name or URI, a tag
    // kind outside 0 to 3, a null text).
    static void MakeXMLElementTag(CKLString& output, _KL_XML_TAGTYPE kind, const char* name, const char* prefix);
    static void MakeXMLAttribute(CKLString& output, const char* name, const char* prefix, const char* value);
    static void MakeNodeName(CKLString& output, const char* name, const char* prefix);
    static void MakeXMLNamespaceDeclaration(CKLString& output, const char* uri, const char* prefix);
    static void ConvertPredefinedEntities(const char* text, CKLString& output);
};
