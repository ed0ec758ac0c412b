// An ordered sequence of nodes; an owning list destroys the nodes it removes, replaces or erases.
#pragma once

#include <netsetup/xml-script/TKLXmlNodeIterator.h>

class CKLXmlNodeList {
public:
    explicit CKLXmlNodeList(bool owning);
    virtual ~CKLXmlNodeList();
    CKLXmlNodeList(const CKLXmlNodeList&) = delete;
    CKLXmlNodeList& operator=(const CKLXmlNodeList&) = delete;

    // Error code 2 for an index outside 0 .. count - 1.
    virtual IKLXmlNode* Item(int index) const;
    virtual int GetCount() const;
    virtual CKLXmlNodeIterator Iterator();
    virtual CKLXmlNodeConstIterator ConstIterator() const;
    virtual void RemoveAll();
    virtual IKLXmlNode* AppendChild(IKLXmlNode* node);
    virtual IKLXmlNode* PrependChild(IKLXmlNode* node);
    virtual IKLXmlNode* RemoveChild(IKLXmlNode* node);
    virtual IKLXmlNode* ReplaceChild(IKLXmlNode* newNode, IKLXmlNode* oldNode);
    virtual bool Equals(const CKLXmlNodeList* other) const;
    virtual void onErase(IKLXmlNode* node);
    virtual void onReplaceChild(IKLXmlNode* newNode, IKLXmlNode* oldNode);

    bool IsOwning() const { return m_owning; }
    bool Contains(const IKLXmlNode* node) const;

protected:
    [[noreturn]] void raise(int code, const char* file, int line) const;

    bool m_owning;
    CKLXmlNodeSlots m_nodes;

    friend class CKLXmlNodeIterator;
};
