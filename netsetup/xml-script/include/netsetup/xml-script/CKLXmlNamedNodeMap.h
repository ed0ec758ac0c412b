// A node list that also finds its nodes by name; order is the order in which names were first stored.
#pragma once

#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <netsetup/core/CKLString.h>

#include <utility>
#include <vector>

class CKLXmlNamedNodeMap : public CKLXmlNodeList {
public:
    explicit CKLXmlNamedNodeMap(bool owning);
    ~CKLXmlNamedNodeMap() override;

    void RemoveAll() override;
    // Nodes enter a map only under a name: these do nothing and return null.
    IKLXmlNode* AppendChild(IKLXmlNode* node) override;
    IKLXmlNode* PrependChild(IKLXmlNode* node) override;
    IKLXmlNode* ReplaceChild(IKLXmlNode* newNode, IKLXmlNode* oldNode) override;
    void onErase(IKLXmlNode* node) override;

    virtual IKLXmlNode* GetNamedItem(const char* name) const;
    virtual IKLXmlNode* RemoveNamedItem(const char* name);
    virtual IKLXmlNode* SetNamedItem(IKLXmlNode* node);
    // Returns the node the name held before (already destroyed when owning), or null.
    virtual IKLXmlNode* SetNamedItem(const char* name, IKLXmlNode* node);

private:
    using Names = std::vector<std::pair<CKLString, IKLXmlNode*>>;
    // Maps hold a few names each, so a look along them beats a tree of one allocation a name.
    Names::iterator findName(const char* name);
    Names::const_iterator findName(const char* name) const;

    Names m_names;
};
