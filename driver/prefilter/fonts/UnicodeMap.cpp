// Unicode output maps.
#include "fonts/UnicodeMap.h"

#include "fonts/CFont.h"
#include "fonts/FontText.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <cstdio>
#include <cstring>

// Maps one Unicode value to encoded bytes from one of three sources, told apart by m_kind: a
// function, a borrowed range table, or tables that parse builds from a file. Only the last kind
// owns its ranges, which is why the destructor checks the kind. This constructor takes over
// encodingName and makes the empty map that parse fills. A new map starts with one reference, and
// decRefCnt deletes it when the last is given up.
UnicodeMap::UnicodeMap(GString* encodingName)
    : m_encodingName(encodingName)
    , m_kind(unicodeMapUser)
    , m_unicodeOut(false)
    , m_ranges(nullptr)
    , m_func(nullptr)
    , m_len(0)
    , m_eMaps(nullptr)
    , m_eMapsLen(0)
    , m_refCnt(1)
{
}

UnicodeMap::UnicodeMap(const char* encodingName, bool unicodeOut, const UnicodeMapRange* ranges, int len)
    : m_encodingName(new GString(encodingName))
    , m_kind(unicodeMapResident)
    , m_unicodeOut(unicodeOut)
    , m_ranges(ranges)
    , m_func(nullptr)
    , m_len(len)
    , m_eMaps(nullptr)
    , m_eMapsLen(0)
    , m_refCnt(1)
{
}

UnicodeMap::UnicodeMap(const char* encodingName, bool unicodeOut, UnicodeMapFunc func)
    : m_encodingName(new GString(encodingName))
    , m_kind(unicodeMapFunc)
    , m_unicodeOut(unicodeOut)
    , m_ranges(nullptr)
    , m_func(func)
    , m_len(0)
    , m_eMaps(nullptr)
    , m_eMapsLen(0)
    , m_refCnt(1)
{
}

UnicodeMap::~UnicodeMap()
{
    delete m_encodingName;
    if (m_kind == unicodeMapUser)
        gfree(const_cast<UnicodeMapRange*>(m_ranges));
    gfree(m_eMaps);
}

void UnicodeMap::decRefCnt()
{
    if (--m_refCnt == 0)
        delete this;
}

bool UnicodeMap::match(const GString* encodingName) const
{
    return !strcmp(m_encodingName->getCString(), encodingName->getCString());
}

UnicodeMap* UnicodeMap::parse(GString* encodingName, CFont* fonts)
{
    FILE* f = fonts ? fonts->getUnicodeMapFile(encodingName) : nullptr;
    if (!f)
        return nullptr;
    // The map gets its own copy of the name because its destructor deletes it; the caller's string
    // is left alone.
    UnicodeMap* map = new UnicodeMap(encodingName->copy());
    int size = 8, eMapsSize = 0;
    UnicodeMapRange* ranges = static_cast<UnicodeMapRange*>(gmallocn(size, sizeof(UnicodeMapRange)));
    char buf[256];
    const char* seps = " \t\r\n";
    while (getLine(buf, sizeof(buf), f)) {
        char* save = nullptr;
        char* tok1 = strtok_r(buf, seps, &save);
        char* tok2 = tok1 ? strtok_r(nullptr, seps, &save) : nullptr;
        if (!tok2)
            continue;
        char* tok3 = strtok_r(nullptr, seps, &save);
        // A line holds either "first last code" or "u code", so with two tokens the second is the
        // code and the range is one value long.
        char* codeTok = tok3 ? tok3 : tok2;
        // The number of hex digits sets the code length, so leading zeros count: "0041" is a
        // two-byte code and "41" a one-byte code.
        int codeLen = int(strlen(codeTok));
        int nBytes = codeLen / 2;
        unsigned int first, last;
        if (!parseHex(tok1, int(strlen(tok1)), &first))
            continue;
        if (tok3 && !parseHex(tok2, int(strlen(tok2)), &last))
            continue;
        if (!tok3)
            last = first;
        if (nBytes <= 4) {
            unsigned int code;
            if (!parseHex(codeTok, codeLen, &code))
                continue;
            if (map->m_len == size) {
                size *= 2;
                ranges = static_cast<UnicodeMapRange*>(greallocn(ranges, size, sizeof(UnicodeMapRange)));
            }
            // Ranges stay in file order, and mapUnicode searches them by halving, so the file must
            // list them by ascending start.
            ranges[map->m_len++] = {first, last, code, nBytes};
        } else if (!tok3) {
            // Codes longer than an extended mapping holds are skipped.
            if (nBytes > int(sizeof(UnicodeMapExt::code)))
                continue;
            // Codes over four bytes do not fit the integer in a range, so they are kept as bytes,
            // and only for single values; a range line with such a code adds nothing.
            UnicodeMapExt ext{};
            ext.u = first;
            bool ok = true;
            for (int j = 0; j < nBytes && ok; ++j) {
                unsigned int byte;
                ok = parseHex(codeTok + 2 * j, 2, &byte);
                ext.code[j] = char(byte);
            }
            if (!ok)
                continue;
            ext.nBytes = nBytes;
            if (map->m_eMapsLen == eMapsSize) {
                eMapsSize += 16;
                map->m_eMaps = static_cast<UnicodeMapExt*>(greallocn(map->m_eMaps, eMapsSize, sizeof(UnicodeMapExt)));
            }
            map->m_eMaps[map->m_eMapsLen++] = ext;
        }
    }
    fclose(f);
    // Handed over only now, since growing the array may have moved it.
    map->m_ranges = ranges;
    return map;
}

int UnicodeMap::mapUnicode(unsigned int u, char* buf, int bufSize) const
{
    if (m_kind == unicodeMapFunc)
        return m_func(u, buf, bufSize);
    if (m_len > 0 && u >= m_ranges[0].start) {
        int a = 0, b = m_len;
        // Throughout the search, range a starts at or below u, and range b, if there is one,
        // starts above it. So a ends as the one range that can hold u, and only its end is left to
        // check.
        while (b - a > 1) {
            int m = (a + b) / 2;
            if (u >= m_ranges[m].start)
                a = m;
            else
                b = m;
        }
        if (u <= m_ranges[a].end) {
            int n = m_ranges[a].nBytes;
            if (n > bufSize)
                return 0;
            // The code advances with u and is written from the last byte back, high byte first.
            // With the range 4e00 to 4e05 at code 8140, u 4e02 gives 8142, written as 81 42.
            unsigned int code = m_ranges[a].code + (u - m_ranges[a].start);
            for (int i = n - 1; i >= 0; --i) {
                buf[i] = char(code & 0xff);
                code >>= 8;
            }
            return n;
        }
    }
    for (int i = 0; i < m_eMapsLen; ++i) {
        if (m_eMaps[i].u == u) {
            int n = m_eMaps[i].nBytes;
            if (n > bufSize)
                return 0;
            memcpy(buf, m_eMaps[i].code, size_t(n));
            return n;
        }
    }
    return 0;
}
