// The four most recently used CMaps of a job, most recent first; holds one reference to each.
#pragma once

#include "fonts/MruSlots.h"

class CFont;
class CMap;
class GString;

class CMapCache {
public:
    static constexpr int size = 4;

    CMapCache();
    ~CMapCache();
    CMapCache(const CMapCache&) = delete;
    CMapCache& operator=(const CMapCache&) = delete;

    // The CMap with one reference for the caller, parsed on a miss; null when none can be had.
    CMap* getCMap(GString* collection, GString* cMapName, CFont* fonts, int depth = 0);

private:
    MruSlots<CMap> m_slots;
};
