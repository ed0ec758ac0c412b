// Most-recently-used cache of CMaps.
#include "fonts/CMapCache.h"

#include "fonts/CMap.h"

CMapCache::CMapCache()
{
    for (CMap*& slot : m_cache)
        slot = nullptr;
}

CMapCache::~CMapCache()
{
    for (CMap* cMap : m_cache) {
        if (cMap)
            cMap->decRefCnt();
    }
}

CMap* CMapCache::getCMap(GString* collection, GString* cMapName, CFont* fonts, int depth)
{
    for (int i = 0; i < size; ++i) {
        CMap* cMap = m_cache[i];
        if (cMap && cMap->match(collection, cMapName)) {
            for (int j = i; j > 0; --j)
                m_cache[j] = m_cache[j - 1];
            m_cache[0] = cMap;
            cMap->incRefCnt();
            return cMap;
        }
    }
    CMap* cMap = CMap::parse(this, collection, cMapName, fonts, depth);
    if (!cMap)
        return nullptr;
    if (m_cache[size - 1])
        m_cache[size - 1]->decRefCnt();
    for (int j = size - 1; j > 0; --j)
        m_cache[j] = m_cache[j - 1];
    m_cache[0] = cMap;
    cMap->incRefCnt();
    return cMap;
}
