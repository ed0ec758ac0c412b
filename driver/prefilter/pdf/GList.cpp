// Growable pointer list.
#include "pdf/GList.h"

#include "pdf/gmem.h"

// The default member initialiser has already set m_size to 8 here, so the first array has room for
// eight pointers.
GList::GList() { m_items = static_cast<void**>(gmallocn(m_size, sizeof(void*))); }

GList::~GList() { gfree(m_items); }

int GList::append(void* item)
{
    if (m_length >= m_size) {
        // Doubling keeps reallocations rare: the ninth item grows the array from 8 to 16.
        m_size *= 2;
        m_items = static_cast<void**>(greallocn(m_items, m_size, sizeof(void*)));
    }
    m_items[m_length++] = item;
    return m_length;
}
