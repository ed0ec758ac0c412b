// A node list that also finds its nodes by their names; order is the order in which names were
// first stored.
#pragma once

#include <netsetup/xml-script/CKLXmlNodeList.h>

class CKLXmlNamedNodeMap : public CKLXmlNodeList {
public:
    explicit CKLXmlNamedNodeMap(bool owning);
    ~CKLXmlNamedNodeMap() override;

    // Nodes enter a map only under a name: these do nothing and return null.
    IKLXmlNode* AppendChild(IKLXmlNode* node) override;
    IKLXmlNode* PrependChild(IKLXmlNode* node) override;
    IKLXmlNode* ReplaceChild(IKLXmlNode* newNode, IKLXmlNode* oldNode) override;

    virtual IKLXmlNode* GetNamedItem(const char* name) const;
    virtual IKLXmlNode* RemoveNamedItem(const char* name);
    // Stores `node` under its name; returns the node the name held before (already destroyed
    // when owning), or null.
    virtual IKLXmlNode* SetNamedItem(IKLXmlNode* node);

private:
    // Maps hold a few nodes each, so a look along them beats an index of names kept beside them.
    size_t findName(const char* name) const;
};
