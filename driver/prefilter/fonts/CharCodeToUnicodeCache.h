// The font configuration's cache of code-to-Unicode tables, keyed by their tags.
#pragma once

#include "fonts/MruSlots.h"

class CharCodeToUnicode;
class GString;

// A fixed number of tables, most recently used first; holds one reference to each.
class CharCodeToUnicodeCache {
public:
    explicit CharCodeToUnicodeCache(int size);
    ~CharCodeToUnicodeCache();
    CharCodeToUnicodeCache(const CharCodeToUnicodeCache&) = delete;
    CharCodeToUnicodeCache& operator=(const CharCodeToUnicodeCache&) = delete;

    // The table with one more reference for the caller, or null.
    CharCodeToUnicode* getCharCodeToUnicode(const GString* tag);
    void add(CharCodeToUnicode* ctu);

private:
    MruSlots<CharCodeToUnicode> m_slots;
};
