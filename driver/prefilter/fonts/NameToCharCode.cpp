// Glyph name to code hash.
#include "fonts/NameToCharCode.h"

#include "pdf/gmem.h"

#include <cstring>

// Keeps glyph names and their codes in one array, where slotOf walks from a name's hash to its own
// slot or the first empty one, wrapping at the end. Both add and lookup rely on that walk, and a
// null name marks an empty slot. Growing in add leaves empty slots, so the walk ends.
NameToCharCode::NameToCharCode()
    : m_size(31)
    , m_len(0)
{
    m_tab = static_cast<Entry*>(gmallocn(m_size, sizeof(Entry)));
    for (int i = 0; i < m_size; ++i)
        m_tab[i].name = nullptr;
}

NameToCharCode::~NameToCharCode()
{
    for (int i = 0; i < m_size; ++i)
        gfree(m_tab[i].name);
    gfree(m_tab);
}

unsigned int NameToCharCode::hashName(const char* name)
{
    unsigned int h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
        h = 17 * h + *p;
    return h;
}

int NameToCharCode::slotOf(const char* name) const
{
    int h = int(hashName(name) % unsigned(m_size));
    while (m_tab[h].name && strcmp(m_tab[h].name, name) != 0) {
        if (++h == m_size)
            h = 0;
    }
    return h;
}

void NameToCharCode::add(const char* name, unsigned int code)
{
    if (m_len >= m_size / 2) {
        Entry* old = m_tab;
        int oldSize = m_size;
        m_size = 2 * m_size + 1;
        m_tab = static_cast<Entry*>(gmallocn(m_size, sizeof(Entry)));
        for (int i = 0; i < m_size; ++i)
            m_tab[i].name = nullptr;
        // Slots depend on m_size, so entries are placed anew: hash 40 is slot 9 of 31 but slot 40
        // of 63. Name pointers move along uncopied.
        for (int i = 0; i < oldSize; ++i) {
            if (old[i].name)
                m_tab[slotOf(old[i].name)] = old[i];
        }
        gfree(old);
    }
    int h = slotOf(name);
    if (!m_tab[h].name)
        m_tab[h].name = copyString(name);
    m_tab[h].code = code;
    ++m_len;
}

unsigned int NameToCharCode::lookup(const char* name) const
{
    int h = slotOf(name);
    return m_tab[h].name ? m_tab[h].code : 0;
}
