// The root of the XML node classes: a name, a value, a parent, an owner document and a user tag.
//
// A node made by a document belongs to the caller until it is appended to an owning list; owning
// lists and maps destroy nodes they remove, replace or erase. There is no detach: to move a
// subtree, copy it with CKLXmlDocument::CreateCopyNode and remove the original.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/xml-script/Forward.h>

class IKLStream;

enum KL_XML_NODE_TYPE : int32_t {
    KL_XML_DOCUMENT_NODE = 0,
    KL_XML_ELEMENT_NODE = 1,
    KL_XML_ATTRIBUTE_NODE = 2,
    KL_XML_TEXT_NODE = 3,
    KL_XML_COMMENT_NODE = 4,
};

class IKLXmlNode {
public:
    IKLXmlNode();
    virtual ~IKLXmlNode();
    IKLXmlNode(const IKLXmlNode&) = delete;
    IKLXmlNode& operator=(const IKLXmlNode&) = delete;

    virtual int GetNodeType() const = 0;
    // Names and values are the node's own: valid until the node changes or goes.
    virtual const CKLString& GetNodeName() const = 0;
    virtual CKLString GetLocalName() const;
    virtual const CKLString& GetNodeValue() const;
    virtual void SetNodeValue(const char* value);
    virtual IKLXmlNode* GetParentNode() const;
    virtual CKLXmlDocument* GetOwnerDocument() const;
    virtual CKLString GetPrefix() const;
    virtual void SetPrefix(const char* prefix);
    virtual CKLString GetNamespaceURI() const;
    virtual CKLXmlNamedNodeMap* GetAttributes();
    virtual const CKLXmlNamedNodeMap* GetAttributes() const;
    virtual CKLXmlNodeList* GetChildNodes() const;
    virtual IKLXmlNode* AppendChild(IKLXmlNode* child);
    virtual IKLXmlNode* PrependChild(IKLXmlNode* child);
    virtual IKLXmlNode* RemoveChild(IKLXmlNode* child);
    virtual IKLXmlNode* ReplaceChild(IKLXmlNode* newChild, IKLXmlNode* oldChild);
    virtual bool Equals(const IKLXmlNode* other) const;
    virtual void Destroy() = 0;
    virtual void Clear() = 0;
    virtual void* GetTag() const;
    virtual void SetTag(void* tag);
    virtual void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) = 0;
    virtual CKLString ToString(bool first) const;
    virtual void ToStream(IKLStream& stream, bool first) const;

    virtual void setNodeName(const char* name);
    virtual void setParentNode(IKLXmlNode* parent);
    virtual void setOwnerDocument(CKLXmlDocument* document);
    virtual void splitName(CKLString& prefix, CKLString& localName) const;
    virtual void copy(const IKLXmlNode& other);

    // Destroys `node`; a null pointer is ignored.
    static void Destroy(IKLXmlNode* node);

protected:
    // Helpers the node classes share while writing.
    static void write(IKLStream& stream, const char* text);
    static void write(IKLStream& stream, const CKLString& text);
    // The node name with its prefix replaced (or removed, for an empty prefix).
    CKLString withPrefix(const char* prefix) const;
    // What Destroy does for every node class: a node its document loaded lives in the document's
    // arena and only ends there; any other is deleted.
    void release();

private:
    friend class CKLXmlDocument;

    IKLXmlNode* addChild(IKLXmlNode* child, bool atEnd);

    IKLXmlNode* m_parent;
    CKLXmlDocument* m_ownerDocument;
    void* m_tag;
    bool m_inArena = false;
};
