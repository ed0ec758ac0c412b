// Node slots: in place up to a few, then one block that doubles.
#include <netsetup/xml-script/CKLXmlNodeSlots.h>

#include <cstring>

CKLXmlNodeSlots::~CKLXmlNodeSlots()
{
    if (m_data != m_local)
        delete[] m_data;
}

size_t CKLXmlNodeSlots::find(const IKLXmlNode* node) const
{
    for (size_t i = 0; i < m_size; ++i)
        if (m_data[i] == node)
            return i;
    return m_size;
}

void CKLXmlNodeSlots::insert(size_t index, IKLXmlNode* node)
{
    if (m_size == m_capacity) {
        // Allocated before anything moves, so a failure leaves the slots as they were.
        IKLXmlNode** grown = new IKLXmlNode*[m_capacity * 2];
        std::memcpy(grown, m_data, m_size * sizeof *m_data);
        if (m_data != m_local)
            delete[] m_data;
        m_data = grown;
        m_capacity *= 2;
    }
    std::memmove(m_data + index + 1, m_data + index, (m_size - index) * sizeof *m_data);
    m_data[index] = node;
    ++m_size;
}

void CKLXmlNodeSlots::erase(size_t index)
{
    std::memmove(m_data + index, m_data + index + 1, (m_size - index - 1) * sizeof *m_data);
    --m_size;
}

void CKLXmlNodeSlots::moveTo(CKLXmlNodeSlots& empty)
{
    if (m_data == m_local) {
        std::memcpy(empty.m_data, m_local, m_size * sizeof *m_data);
    } else {
        empty.m_data = m_data;
        empty.m_capacity = m_capacity;
        m_data = m_local;
        m_capacity = kLocal;
    }
    empty.m_size = m_size;
    m_size = 0;
}
