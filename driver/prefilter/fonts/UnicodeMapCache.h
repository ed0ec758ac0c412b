// The four most recently used Unicode maps read from files, most recent first; one reference each.
#pragma once

#include "fonts/MruSlots.h"

class CFont;
class GString;
class UnicodeMap;

class UnicodeMapCache {
public:
    static constexpr int size = 4;

    UnicodeMapCache();
    ~UnicodeMapCache();
    UnicodeMapCache(const UnicodeMapCache&) = delete;
    UnicodeMapCache& operator=(const UnicodeMapCache&) = delete;

    // The map with one reference for the caller, parsed on a miss; null when there is none.
    UnicodeMap* getUnicodeMap(GString* encodingName, CFont* fonts);

private:
    MruSlots<UnicodeMap> m_slots;
};
