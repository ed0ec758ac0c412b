// Node lists that find their nodes by name.
#include <netsetup/xml-script/CKLXmlNamedNodeMap.h>

#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/IKLXmlNode.h>

#include <algorithm>

CKLXmlNamedNodeMap::CKLXmlNamedNodeMap(bool owning) : CKLXmlNodeList(owning) {}
CKLXmlNamedNodeMap::~CKLXmlNamedNodeMap() = default;

CKLXmlNamedNodeMap::Names::iterator CKLXmlNamedNodeMap::findName(const char* name)
{
    return std::find_if(m_names.begin(), m_names.end(), [&](const auto& entry) { return entry.first == name; });
}

CKLXmlNamedNodeMap::Names::const_iterator CKLXmlNamedNodeMap::findName(const char* name) const
{
    return std::find_if(m_names.begin(), m_names.end(), [&](const auto& entry) { return entry.first == name; });
}

void CKLXmlNamedNodeMap::RemoveAll()
{
    m_names.clear();
    CKLXmlNodeList::RemoveAll();
}

IKLXmlNode* CKLXmlNamedNodeMap::AppendChild(IKLXmlNode*) { return nullptr; }
IKLXmlNode* CKLXmlNamedNodeMap::PrependChild(IKLXmlNode*) { return nullptr; }
IKLXmlNode* CKLXmlNamedNodeMap::ReplaceChild(IKLXmlNode*, IKLXmlNode*) { return nullptr; }

void CKLXmlNamedNodeMap::onErase(IKLXmlNode* node)
{
    auto found = findName(node->GetNodeName());
    if (found != m_names.end() && found->second == node)
        m_names.erase(found);
    CKLXmlNodeList::onErase(node);
}

IKLXmlNode* CKLXmlNamedNodeMap::GetNamedItem(const char* name) const
{
    if (!name)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    auto found = findName(name);
    return found == m_names.end() ? nullptr : found->second;
}

IKLXmlNode* CKLXmlNamedNodeMap::RemoveNamedItem(const char* name)
{
    if (!name)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    auto found = findName(name);
    if (found == m_names.end())
        return nullptr;
    IKLXmlNode* node = found->second;
    m_names.erase(found);
    for (CKLXmlNodeIterator it = Iterator(); !it.IsDone(); it.Next()) {
        if (it.Current() == node) {
            it.Erase();
            break;
        }
    }
    return node;
}

IKLXmlNode* CKLXmlNamedNodeMap::SetNamedItem(IKLXmlNode* node)
{
    if (!node)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    return SetNamedItem(node->GetNodeName(), node);
}

IKLXmlNode* CKLXmlNamedNodeMap::SetNamedItem(const char* name, IKLXmlNode* node)
{
    if (!node || !name)
        raise(KL_XML_ERROR_NULL, "KLXmlNamedNodeMap", __LINE__);
    auto found = findName(name);
    if (found == m_names.end()) {
        if (m_names.empty())
            m_names.reserve(4);
        m_names.emplace_back(CKLString(name), node);
        try {
            m_nodes.push_back(node);
        } catch (...) {
            m_names.pop_back();
            throw;
        }
        return nullptr;
    }
    IKLXmlNode* old = found->second;
    // Storing the node already held under its name must not destroy it.
    if (old == node)
        return nullptr;
    found->second = node;
    size_t position = m_nodes.find(old);
    if (position < m_nodes.size())
        m_nodes[position] = node;
    else
        m_nodes.push_back(node);
    if (m_owning)
        IKLXmlNode::Destroy(old);
    return old;
}
