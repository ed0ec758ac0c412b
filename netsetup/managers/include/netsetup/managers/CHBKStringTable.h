// Localised strings by key, loaded from StringInfo files: the first file (and inside a file the
// first element) that gives a key wins; the last accepted file sets the language and direction.
#pragma once

#include <netsetup/core/CKLString.h>

#include <map>

class CKLXmlDocument;
class CKLXmlElement;

struct _HBK_STRINGTABLE_INFO {
    CKLString text;
    CKLString shortcut;
};

class CHBKStringTable {
public:
    CHBKStringTable() = default;
    virtual ~CHBKStringTable() = default;

    // Ignores a null document, a declaration other than version "1.0" and encoding "utf-8", and a
    // root that is not "String" of the StringInfo namespace.
    virtual void Analyzes(const CKLXmlDocument* document);
    // The key itself when absent; `shortcut` receives the shortcut of a key found.
    virtual CKLString GetString(const char* key, CKLString* shortcut = nullptr) const;
    virtual CKLString GetLangCode() const { return m_langCode; }
    virtual bool IsRightToLeftLanguage() const { return m_rightToLeft; }
    virtual void RemoveAll();

    static CKLString NamespaceURI();

    void analyzesString(const CKLXmlElement* element);

private:
    CKLString m_langCode;
    bool m_rightToLeft = false;
    std::map<CKLString, _HBK_STRINGTABLE_INFO> m_strings;
};
