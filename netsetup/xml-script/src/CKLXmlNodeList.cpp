// Ordered node sequences and their iterators.
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/IKLXmlNode.h>


// Holds an ordered run of node pointers and, when m_owning is set, destroys the nodes it drops and
// those left at its end. Adding stores the pointer itself, not a copy of the node. Erasing through
// an iterator and replacing a child end in the hooks onErase and onReplaceChild, which apply the
// ownership rule.
CKLXmlNodeList::CKLXmlNodeList(bool owning) : m_owning(owning) {}

CKLXmlNodeList::~CKLXmlNodeList()
{
    if (m_owning)
        for (size_t i = 0; i < m_nodes.size(); ++i)
            IKLXmlNode::Destroy(m_nodes[i]);
}

// Throws a pointer to a heap object, so handlers must catch by pointer. Callers rely on it not
// returning: they use the checked argument straight afterwards.
void CKLXmlNodeList::raise(int code, const char* file, int line) const
{
    throw new EKLXmlException(KL_STD_TAG, file, line, code, 0, nullptr, nullptr);
}

IKLXmlNode* CKLXmlNodeList::Item(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. With three nodes,
    // 0 to 2 pass, and -1 and 3 raise.
    if (index < 0 || index >= GetCount())
        raise(KL_XML_ERROR_INDEX, "KLXmlNodeList", __LINE__);
    return m_nodes[static_cast<size_t>(index)];
}

int CKLXmlNodeList::GetCount() const { return static_cast<int>(m_nodes.size()); }

CKLXmlNodeIterator CKLXmlNodeList::Iterator() { return CKLXmlNodeIterator(this, &m_nodes, m_nodes.begin()); }

CKLXmlNodeConstIterator CKLXmlNodeList::ConstIterator() const
{
    return CKLXmlNodeConstIterator(&m_nodes, m_nodes.begin());
}

bool CKLXmlNodeList::Contains(const IKLXmlNode* node) const
{
    return m_nodes.find(node) < m_nodes.size();
}

void CKLXmlNodeList::RemoveAll()
{
    // The nodes move to a local first, so this list is already empty while they are being
    // destroyed.
    CKLXmlNodeSlots held;
    m_nodes.moveTo(held);
    if (m_owning)
        for (size_t i = 0; i < held.size(); ++i)
            IKLXmlNode::Destroy(held[i]);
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
    m_nodes.insert(0, node);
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
    // Without this case an owning list would store the node and then destroy it as the old one.
    if (newNode == oldNode)
        return Contains(oldNode) ? oldNode : nullptr;
    size_t position = m_nodes.find(oldNode);
    if (position == m_nodes.size())
        return nullptr;
    m_nodes[position] = newNode;
    onReplaceChild(newNode, oldNode);
    return oldNode;
}

// Compares by content and position, so the same nodes in another order are unequal.
bool CKLXmlNodeList::Equals(const CKLXmlNodeList* other) const
{
    if (!other || other->m_nodes.size() != m_nodes.size())
        return false;
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (!m_nodes[i]->Equals(other->m_nodes[i]))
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
    // Read before the erase, which shifts the next node into this slot. The index stays, so the
    // iterator then stands on the node that followed.
    IKLXmlNode* node = *m_position;
    m_list->erase(m_position.index);
    if (m_owner)
        m_owner->onErase(node);
}

void CKLXmlNodeIterator::Insert(IKLXmlNode* node)
{
    if (!m_list)
        return;
    // The node goes in before the current one; an index equal to the size appends.
    m_list->insert(m_position.index, node);
}
