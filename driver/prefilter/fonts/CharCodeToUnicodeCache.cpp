// Most-recently-used cache of code-to-Unicode tables.
#include "fonts/CharCodeToUnicodeCache.h"

#include "fonts/CharCodeToUnicode.h"
#include "pdf/gmem.h"

CharCodeToUnicodeCache::CharCodeToUnicodeCache(int size)
    : m_size(size > 0 ? size : 1)
{
    m_cache = static_cast<CharCodeToUnicode**>(gmallocn(m_size, sizeof(CharCodeToUnicode*)));
    for (int i = 0; i < m_size; ++i)
        m_cache[i] = nullptr;
}

CharCodeToUnicodeCache::~CharCodeToUnicodeCache()
{
    for (int i = 0; i < m_size; ++i) {
        if (m_cache[i])
            m_cache[i]->decRefCnt();
    }
    gfree(m_cache);
}

CharCodeToUnicode* CharCodeToUnicodeCache::getCharCodeToUnicode(const GString* tag)
{
    for (int i = 0; i < m_size; ++i) {
        CharCodeToUnicode* ctu = m_cache[i];
        if (ctu && ctu->match(tag)) {
            for (int j = i; j > 0; --j)
                m_cache[j] = m_cache[j - 1];
            m_cache[0] = ctu;
            ctu->incRefCnt();
            return ctu;
        }
    }
    return nullptr;
}

void CharCodeToUnicodeCache::add(CharCodeToUnicode* ctu)
{
    if (m_cache[m_size - 1])
        m_cache[m_size - 1]->decRefCnt();
    for (int j = m_size - 1; j > 0; --j)
        m_cache[j] = m_cache[j - 1];
    m_cache[0] = ctu;
    ctu->incRefCnt();
}
