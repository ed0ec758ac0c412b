// An XML document: an owning child list (its root element is the first element child), the
// declaration's version and encoding, and the fields that control writing.
//
// Load reads a stream through the pull parser and replaces the content; Save writes the tree as
// UTF-8 text, indented when the format flag is on and with the predefined entities escaped when
// the escape flag is on. Nodes are made by the Create operations and belong to the caller until
// appended somewhere. A variant holds a document as its XML kind.
#pragma once

#include <netsetup/core/IKLVariantDocument.h>
#include <netsetup/xml-script/CKLXmlArena.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/IKLXmlNode.h>

#include <map>

struct _KLXML_ESCAPE_INFO {
    char character;
    const char* entity;
};

class CKLXmlDocument : public IKLXmlNode, public IKLVariantDocument {
public:
    // Elements open at once that Load accepts; every other reader of documents keeps to it too.
    static constexpr int kMaxDepth = 100;

    CKLXmlDocument();
    ~CKLXmlDocument() override;

    int GetNodeType() const override;
    const CKLString& GetNodeName() const override;
    CKLXmlNodeList* GetChildNodes() const override;
    void Destroy() override;
    void Clear() override;
    void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) override;
    bool Equals(const IKLXmlNode* other) const override;
    void AssignDocument(const IKLVariantDocument& other) override;
    bool EqualsDocument(const IKLVariantDocument& other) const override;
    CKLString DocumentText() const override;

    virtual CKLXmlDocument& operator=(const CKLXmlDocument& other);
    virtual const CKLString& GetVersion() const;
    virtual void SetVersion(const char* version);
    virtual const CKLString& GetEncoding() const;
    virtual void SetEncoding(const char* encoding);
    virtual void GetElementsByTagName(const char* name, CKLXmlNodeList& result) const;
    virtual CKLXmlElement* GetRootElement() const;
    virtual CKLXmlElement* GetFirstElementByPath(const char* path, bool create);
    // Error code 5 with the parser's code for malformed input, 1 for a version other than "1.0".
    void Load(IKLStream& stream) override;
    virtual void Save(IKLStream& stream);
    virtual const CKLString& GetFileName() const;
    virtual void SetFileName(const char* name);
    virtual const CKLString& GetFilePath() const;
    virtual void SetFilePath(const char* path);
    virtual const CKLString& GetFileType() const;
    virtual void SetFileType(const char* type);
    virtual const CKLString& GetUserString() const;
    virtual void SetUserString(const char* text);
    virtual void SetFormatFlag(bool on);
    virtual bool IsFormatFlag() const;
    virtual void SetCrLfFlag(bool on);
    virtual bool IsCrLfFlag() const;
    virtual void SetEscapeFlag(bool on);
    virtual void SetTabString(const char* text);
    virtual const CKLString& GetTabString() const;
    virtual const CKLString& GetTabString(int depth);
    virtual void SetCrLfString(const char* text);
    virtual const CKLString& GetCrLfString() const;
    virtual CKLXmlElement* CreateElement(const char* name);
    virtual CKLXmlAttribute* CreateAttribute(const char* name);
    virtual CKLXmlText* CreateText(const char* text);
    virtual CKLXmlComment* CreateComment(const char* text);
    virtual IKLXmlNode* CreateCopyNode(const IKLXmlNode* source);
    virtual void Marge(const CKLXmlDocument* source, const char* keyAttribute);
    virtual void RemoveElements(const char* attribute, const char* value, KLXML_JUDGE relation);

    void copyNodeList(const CKLXmlNodeList* source, CKLXmlNodeList* target, IKLXmlNode* parent, bool clear);
    // Writing helpers for the node classes.
    void writeTab(IKLStream& stream, int depth);
    void writeCrLf(IKLStream& stream);
    void escapeString(const CKLString& text, CKLString& output) const;
    void fillEscapeTable();
    void clearEscapeTable();
    void clearTabCache();

    static const _KLXML_ESCAPE_INFO m_pEscapeInfos[];

private:
    // A node made for Load, in the arena; it never leaves the tree alive (lists destroy what
    // they let go), so the arena is given back once the tree is emptied.
    template <typename Node>
    Node* loaded();

    CKLXmlArena m_arena;
    // Handed out for change by the const GetChildNodes, as the node interface has it.
    mutable CKLXmlNodeList m_children;
    CKLString m_version;
    CKLString m_encoding;
    bool m_format;
    bool m_crlf;
    bool m_escape;
    CKLString m_tab;
    CKLString m_crlfText;
    std::map<int32_t, CKLString> m_tabCache;
    const char* m_escapeTable[256];
    bool m_escapeActive;
    CKLString m_fileType;
    CKLString m_fileName;
    CKLString m_filePath;
    CKLString m_userString;
};
