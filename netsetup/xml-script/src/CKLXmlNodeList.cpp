// Ordered node sequences and their iterators.
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/IKLXmlNode.h>

#include <algorithm>

CKLXmlNodeList::CKLXmlNodeList(bool owning) : m_owning(owning) {}

CKLXmlNodeList::~CKLXmlNodeList()
{
    if (m_owning)
        for (IKLXmlNode* node : m_nodes)
            IKLXmlNode::Destroy(node);
}

void CKLXmlNodeList::raise(int code, const char* file, int line) const
{
    throw new EKLXmlException(KL_STD_TAG, file, line, code, 0, nullptr, nullptr);
}

IKLXmlNode* CKLXmlNodeList::Item(int index) const
{
    if (index < 0 || index >= GetCount())
        raise(KL_XML_ERROR_INDEX, "KLXmlNodeList", __LINE__);
    auto position = m_nodes.begin();
    std::advance(position, index);
    return *position;
}

int CKLXmlNodeList::GetCount() const { return static_cast<int>(m_nodes.size()); }

CKLXmlNodeIterator CKLXmlNodeList::Iterator() { return CKLXmlNodeIterator(this, &m_nodes, m_nodes.begin()); }

CKLXmlNodeConstIterator CKLXmlNodeList::ConstIterator() const
{
    return CKLXmlNodeConstIterator(&m_nodes, m_nodes.begin());
}

bool CKLXmlNodeList::Contains(const IKLXmlNode* node) const
{
    return std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
}

void CKLXmlNodeList::RemoveAll()
{
    std::list<IKLXmlNode*> held;
    held.swap(m_nodes);
    if (m_owning)
        for (IKLXmlNode* node : held)
            IKLXmlNode::Destroy(node);
}

IKLXmlNode* CKLXmlNodeList::AppendChild(IKLXmlNode* node)
{
    if (!node)
        raise(KL_XML_ERROR_NULL, "KLXmlNodeList", __LINE__);
    m_nodes.push_back(node);
    return node;
}

IKLXmlNode* CKLXmlNodeList::PrependChild(IKLXmlNode* node)
{
    if (!node)
        raise(KL_XML_ERROR_NULL, "KLXmlNodeList", __LINE__);
    m_nodes.push_front(node);
    return node;
}

IKLXmlNode* CKLXmlNodeList::RemoveChild(IKLXmlNode* node)
{
    if (!node)
        raise(KL_XML_ERROR_NULL, "KLXmlNodeList", __LINE__);
    for (CKLXmlNodeIterator it = Iterator(); !it.IsDone(); it.Next()) {
        if (it.Current() == node) {
            it.Erase();
            return node;
        }
    }
    return nullptr;
}

IKLXmlNode* CKLXmlNodeList::ReplaceChild(IKLXmlNode* newNode, IKLXmlNode* oldNode)
{
    if (!newNode || !oldNode)
        raise(KL_XML_ERROR_NULL, "KLXmlNodeList", __LINE__);
    if (newNode == oldNode)
        return Contains(oldNode) ? oldNode : nullptr;
    auto position = std::find(m_nodes.begin(), m_nodes.end(), oldNode);
    if (position == m_nodes.end())
        return nullptr;
    *position = newNode;
    onReplaceChild(newNode, oldNode);
    return oldNode;
}

bool CKLXmlNodeList::Equals(const CKLXmlNodeList* other) const
{
    if (!other || other->m_nodes.size() != m_nodes.size())
        return false;
    auto b = other->m_nodes.begin();
    for (auto a = m_nodes.begin(); a != m_nodes.end(); ++a, ++b)
        if (!(*a)->Equals(*b))
            return false;
    return true;
}

void CKLXmlNodeList::onErase(IKLXmlNode* node)
{
    if (m_owning)
        IKLXmlNode::Destroy(node);
}

void CKLXmlNodeList::onReplaceChild(IKLXmlNode*, IKLXmlNode* oldNode)
{
    if (m_owning)
        IKLXmlNode::Destroy(oldNode);
}

void CKLXmlNodeIterator::Erase()
{
    if (IsDone())
        return;
    IKLXmlNode* node = *m_position;
    auto next = m_list->erase(m_position);
    m_position = next;
    if (m_owner)
        m_owner->onErase(node);
}

void CKLXmlNodeIterator::Insert(IKLXmlNode* node)
{
    if (!m_list)
        return;
    m_position = m_list->insert(m_position, node);
}
