// Most-recently-used cache of Unicode maps read from files.
#include "fonts/UnicodeMapCache.h"

#include "fonts/UnicodeMap.h"

UnicodeMapCache::UnicodeMapCache()
{
    for (UnicodeMap*& slot : m_cache)
        slot = nullptr;
}

UnicodeMapCache::~UnicodeMapCache()
{
    for (UnicodeMap* map : m_cache) {
        if (map)
            map->decRefCnt();
    }
}

UnicodeMap* UnicodeMapCache::getUnicodeMap(GString* encodingName, CFont* fonts)
{
    for (int i = 0; i < size; ++i) {
        UnicodeMap* map = m_cache[i];
        if (map && map->match(encodingName)) {
            for (int j = i; j > 0; --j)
                m_cache[j] = m_cache[j - 1];
            m_cache[0] = map;
            map->incRefCnt();
            return map;
        }
    }
    UnicodeMap* map = UnicodeMap::parse(encodingName, fonts);
    if (!map)
        return nullptr;
    if (m_cache[size - 1])
        m_cache[size - 1]->decRefCnt();
    for (int j = size - 1; j > 0; --j)
        m_cache[j] = m_cache[j - 1];
    m_cache[0] = map;
    map->incRefCnt();
    return map;
}
