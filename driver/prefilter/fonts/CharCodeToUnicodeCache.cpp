// Most-recently-used cache of code-to-Unicode tables.
#include "fonts/CharCodeToUnicodeCache.h"

#include "fonts/CharCodeToUnicode.h"

// Lookups and additions are passed straight to the MRU slots, so tag matching happens here while
// order, eviction and references are the business of MruSlots.
CharCodeToUnicodeCache::CharCodeToUnicodeCache(int size)
    : m_slots(size)
{
}

CharCodeToUnicodeCache::~CharCodeToUnicodeCache() = default;

CharCodeToUnicode* CharCodeToUnicodeCache::getCharCodeToUnicode(const GString* tag)
{
    return m_slots.find([&](CharCodeToUnicode* ctu) { return ctu->match(tag); });
}

void CharCodeToUnicodeCache::add(CharCodeToUnicode* ctu) { m_slots.insert(ctu); }
