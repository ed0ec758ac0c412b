// Most-recently-used cache of Unicode maps read from files.
#include "fonts/UnicodeMapCache.h"

#include "fonts/UnicodeMap.h"

// Looks for a map by encoding name among the slots and parses the encoding's file on a miss; a
// failed parse is not stored, so the next request tries again.
UnicodeMapCache::UnicodeMapCache()
    : m_slots(size)
{
}

UnicodeMapCache::~UnicodeMapCache() = default;

UnicodeMap* UnicodeMapCache::getUnicodeMap(GString* encodingName, CFont* fonts)
{
    if (UnicodeMap* map = m_slots.find([&](UnicodeMap* m) { return m->match(encodingName); }))
        return map;
    UnicodeMap* map = UnicodeMap::parse(encodingName, fonts);
    if (map)
        m_slots.insert(map);
    return map;
}
