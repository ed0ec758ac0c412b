// Node lists that find their nodes by name.
#include <netsetup/xml-script/CKLXmlNamedNodeMap.h>

#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/IKLXmlNode.h>

#include <cstring>

// Keeps the sequence of the base list but lets callers reach an entry by its node name. Getting,
// removing and setting share one linear search, findName, which answers m_nodes.size() when
// nothing matches. SetNamedItem searches before it stores, so it adds no second entry for a name,
// while the positional add and replace calls return null and leave the list alone.
CKLXmlNamedNodeMap::CKLXmlNamedNodeMap(bool owning) : CKLXmlNodeList(owning) {}
CKLXmlNamedNodeMap::~CKLXmlNamedNodeMap() = default;

// The name must not be null, as strlen reads it at once. Comparing lengths first keeps memcmp
// within both strings: "id" against "idx" stops at 2 and 3. Case counts.
size_t CKLXmlNamedNodeMap::findName(const char* name) const
{
    const size_t length = std::strlen(name);
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const CKLString& held = m_nodes[i]->GetNodeName();
        if (static_cast<size_t>(held.GetLength()) == length
            && std::memcmp(static_cast<const char*>(held), name, length) == 0)
            return i;
    }
    return m_nodes.size();
}

IKLXmlNode* CKLXmlNamedNodeMap::AppendChild(IKLXmlNode*) { return nullptr; }
IKLXmlNode* CKLXmlNamedNodeMap::PrependChild(IKLXmlNode*) { return nullptr; }
IKLXmlNode* CKLXmlNamedNodeMap::ReplaceChild(IKLXmlNode*, IKLXmlNode*) { return nullptr; }

IKLXmlNode* CKLXmlNamedNodeMap::GetNamedItem(const char* name) const
{
    if (!name)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    size_t found = findName(name);
    return found == m_nodes.size() ? nullptr : m_nodes[found];
}

IKLXmlNode* CKLXmlNamedNodeMap::RemoveNamedItem(const char* name)
{
    if (!name)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    size_t found = findName(name);
    if (found == m_nodes.size())
        return nullptr;
    IKLXmlNode* node = m_nodes[found];
    // The slot goes first, so the list holds no pointer to a node that onErase destroys.
    m_nodes.erase(found);
    onErase(node);
    return node;
}

IKLXmlNode* CKLXmlNamedNodeMap::SetNamedItem(IKLXmlNode* node)
{
    if (!node)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    size_t found = findName(node->GetNodeName());
    // A new name goes to the end; null means no other node was displaced.
    if (found == m_nodes.size()) {
        m_nodes.push_back(node);
        return nullptr;
    }
    IKLXmlNode* old = m_nodes[found];
    // Storing the node already held under its name must not destroy it.
    if (old == node)
        return nullptr;
    m_nodes[found] = node;
    if (m_owning)
        IKLXmlNode::Destroy(old);
    return old;
}
