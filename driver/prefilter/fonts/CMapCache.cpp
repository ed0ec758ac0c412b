// Most-recently-used cache of CMaps.
#include "fonts/CMapCache.h"

#include "fonts/CMap.h"

// Looks a CMap up by collection and name, and on a miss has it parsed and inserts it only once
// parsing has finished.
CMapCache::CMapCache()
    : m_slots(size)
{
}

CMapCache::~CMapCache() = default;

CMap* CMapCache::getCMap(GString* collection, GString* cMapName, CFont* fonts, int depth)
{
    if (CMap* cMap = m_slots.find([&](CMap* c) { return c->match(collection, cMapName); }))
        return cMap;
    CMap* cMap = CMap::parse(this, collection, cMapName, fonts, depth);
    if (cMap)
        m_slots.insert(cMap);
    return cMap;
}
