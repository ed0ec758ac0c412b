// Code-to-Unicode tables and their readers.
#include "fonts/CharCodeToUnicode.h"

#include "fonts/CFont.h"
#include "fonts/FontText.h"
#include "pdf/GString.h"
#include "pdf/PSTokenizer.h"
#include "pdf/gmem.h"

#include <cstdio>
#include <cstring>

namespace {

// usecmap chains deeper than this are cut off (a file may name itself).
constexpr int maxUseCMapDepth = 16;
// Codes of a Unicode-to-Unicode file beyond this are refused rather than grown into.
constexpr unsigned int maxRemapCode = 0x10ffff;
// CID-to-Unicode files longer than this are cut; no collection comes near it.
constexpr unsigned int maxCIDs = 1u << 20;

// The width must be exact: with four digits, <0041> passes and <41> does not.
bool isHexToken(const char* tok, int len, int digits)
{
    return len == digits + 2 && tok[0] == '<' && tok[len - 1] == '>';
}

// Tests one character at a time, so "0041" followed by a line end gives 4 and an empty line gives
// 0.
int hexPrefixLength(const char* s)
{
    unsigned int digit;
    int n = 0;
    while (s[n] && parseHex(s + n, 1, &digit))
        ++n;
    return n;
}

} // namespace

CharCodeToUnicode::CharCodeToUnicode(GString* tag)
    : m_tag(tag)
    , m_mapLen(256)
    , m_sMap(nullptr)
    , m_sMapLen(0)
    , m_sMapSize(0)
    , m_refCnt(1)
{
    m_map = static_cast<unsigned int*>(gmallocn(int(m_mapLen), sizeof(unsigned int)));
    // Zero means that no single value is stored, so the table has to start cleared.
    memset(m_map, 0, m_mapLen * sizeof(unsigned int));
}

// With copyMap false the object takes over map, which must come from gmallocn because the
// destructor uses gfree. The string table is taken over in both cases.
CharCodeToUnicode::CharCodeToUnicode(GString* tag, unsigned int* map, unsigned int mapLen, bool copyMap,
    CharCodeToUnicodeString* sMap, int sMapLen, int sMapSize)
    : m_tag(tag)
    , m_mapLen(mapLen)
    , m_sMap(sMap)
    , m_sMapLen(sMapLen)
    , m_sMapSize(sMapSize)
    , m_refCnt(1)
{
    if (copyMap) {
        m_map = static_cast<unsigned int*>(gmallocn(int(mapLen), sizeof(unsigned int)));
        memcpy(m_map, map, mapLen * sizeof(unsigned int));
    } else {
        m_map = map;
    }
}

CharCodeToUnicode::~CharCodeToUnicode()
{
    delete m_tag;
    gfree(m_map);
    gfree(m_sMap);
}

void CharCodeToUnicode::decRefCnt()
{
    if (--m_refCnt == 0)
        delete this;
}

bool CharCodeToUnicode::match(const GString* tag) const
{
    // A table without a tag, as parseCMap and make8BitToUnicode create, matches nothing.
    return m_tag && tag && m_tag->getLength() == tag->getLength()
        && !memcmp(m_tag->getCString(), tag->getCString(), size_t(tag->getLength()));
}

CharCodeToUnicode* CharCodeToUnicode::make8BitToUnicode(const unsigned int* toUnicode)
{
    CharCodeToUnicode* ctu = new CharCodeToUnicode(nullptr);
    // The source must hold 256 values, the length the constructor gives the new table.
    memcpy(ctu->m_map, toUnicode, 256 * sizeof(unsigned int));
    return ctu;
}

CharCodeToUnicode* CharCodeToUnicode::parseCMap(GString* buf, int nBits, PrintParameter* parameters)
{
    CharCodeToUnicode* ctu = new CharCodeToUnicode(nullptr);
    ctu->mergeCMap(buf, nBits, parameters);
    return ctu;
}

void CharCodeToUnicode::mergeCMap(GString* buf, int nBits, PrintParameter* parameters)
{
    // The reader gets the address of p, so it can move p along the text between calls.
    const char* p = buf->getCString();
    parseCMap1(&getCharFromString, &p, nBits, CFont::of(parameters), 0);
}

CharCodeToUnicodeString* CharCodeToUnicode::appendString(int growth)
{
    // Growing may move the array, so the returned pointer is good only until the next call. The
    // new entry is not initialised; the caller fills in its code, length and values.
    if (m_sMapLen >= m_sMapSize) {
        m_sMapSize += growth;
        m_sMap = static_cast<CharCodeToUnicodeString*>(
            greallocn(m_sMap, m_sMapSize, sizeof(CharCodeToUnicodeString)));
    }
    return &m_sMap[m_sMapLen++];
}

void CharCodeToUnicode::parseCMap1(int (*getCharFunc)(void*), void* data, int nBits, CFont* fonts, int depth)
{
    char tok1[256], tok2[256], tok3[256];
    int n1, n2, n3;
    // One hexadecimal digit stands for four bits, so 16-bit codes need four digits and 8-bit codes
    // two.
    const int nDigits = nBits / 4;
    PSTokenizer pst(getCharFunc, data);
    // The previous token starts empty, so a section that opens the text is seen too.
    tok1[0] = '\0';
    n1 = 0;
    while (pst.getToken(tok2, sizeof(tok2), &n2)) {
        if (!strcmp(tok2, "usecmap")) {
            if (tok1[0] == '/' && fonts && depth < maxUseCMapDepth) {
                GString name(tok1 + 1);
                if (FILE* f = fonts->findToUnicodeFile(&name)) {
                    // The named file is read into this same table at this point, so single values
                    // that follow in the current text overwrite those it set.
                    parseCMap1(&getCharFromFile, f, nBits, fonts, depth + 1);
                    fclose(f);
                }
            }
            tok1[0] = '\0';
            n1 = 0;
        } else if (!strcmp(tok2, "beginbfchar")) {
            while (pst.getToken(tok1, sizeof(tok1), &n1)) {
                if (!strcmp(tok1, "endbfchar"))
                    break;
                if (!pst.getToken(tok2, sizeof(tok2), &n2) || !strcmp(tok2, "endbfchar"))
                    break;
                unsigned int code;
                // Both tokens of the pair have been read by now, so skipping a bad one leaves the
                // reader in step.
                if (!isHexToken(tok1, n1, nDigits) || n2 < 2 || tok2[0] != '<' || tok2[n2 - 1] != '>')
                    continue;
                if (!parseHex(tok1 + 1, nDigits, &code))
                    continue;
                addMapping(code, tok2 + 1, n2 - 2, 0);
            }
            tok1[0] = '\0';
            n1 = 0;
        } else if (!strcmp(tok2, "beginbfrange")) {
            while (pst.getToken(tok1, sizeof(tok1), &n1)) {
                if (!strcmp(tok1, "endbfrange"))
                    break;
                // The end marker is checked at each position of the triple, so an incomplete one
                // closes the section without reading beyond it.
                if (!pst.getToken(tok2, sizeof(tok2), &n2) || !strcmp(tok2, "endbfrange")
                    || !pst.getToken(tok3, sizeof(tok3), &n3) || !strcmp(tok3, "endbfrange"))
                    break;
                unsigned int lo, hi;
                if (!isHexToken(tok1, n1, nDigits) || !isHexToken(tok2, n2, nDigits)
                    || !parseHex(tok1 + 1, nDigits, &lo) || !parseHex(tok2 + 1, nDigits, &hi))
                    continue;
                if (!strcmp(tok3, "[")) {
                    unsigned int code = lo;
                    // The token is read before the code is tested. For 10 to 12 with three
                    // strings, the fourth read takes the closing bracket and the loop then ends
                    // because code is 13.
                    while (pst.getToken(tok3, sizeof(tok3), &n3) && code <= hi) {
                        if (!strcmp(tok3, "]"))
                            break;
                        if (n3 >= 2 && tok3[0] == '<' && tok3[n3 - 1] == '>')
                            addMapping(code, tok3 + 1, n3 - 2, 0);
                        // An element that is not a hex string still uses up its code, so later
                        // ones keep their places.
                        ++code;
                    }
                } else if (n3 >= 2 && tok3[0] == '<' && tok3[n3 - 1] == '>') {
                    // Each code adds its distance from lo: <20> <22> <0041> gives 0x41, 0x42 and
                    // 0x43. The second test stops the loop if lo + k wraps around.
                    for (unsigned int k = 0; lo + k <= hi && lo + k >= lo; ++k)
                        addMapping(lo + k, tok3 + 1, n3 - 2, int(k));
                }
            }
            tok1[0] = '\0';
            n1 = 0;
        } else {
            memcpy(tok1, tok2, size_t(n2) + 1);
            n1 = n2;
        }
    }
}

void CharCodeToUnicode::addMapping(unsigned int code, const char* uStr, int n, int offset)
{
    // A code field is at most four hexadecimal digits; anything wider is refused before growing.
    if (code > 0xffff)
        return;
    if (code >= m_mapLen) {
        unsigned int oldLen = m_mapLen;
        // Rounds up to a multiple of 256 that includes code: 300 gives 512, and 256 also gives
        // 512.
        m_mapLen = (code + 256) & ~255u;
        m_map = static_cast<unsigned int*>(greallocn(m_map, int(m_mapLen), sizeof(unsigned int)));
        // The memory added by greallocn is not cleared, and mapToUnicode would take leftovers
        // there for mappings.
        memset(m_map + oldLen, 0, (m_mapLen - oldLen) * sizeof(unsigned int));
    }
    // Up to four digits make one value, which goes directly into the table.
    if (n <= 4) {
        unsigned int u;
        if (parseHex(uStr, n, &u))
            m_map[code] = u + unsigned(offset);
        return;
    }
    CharCodeToUnicodeString* s = appendString(16);
    s->c = code;
    s->len = 0;
    // Longer strings are cut into groups of four digits, up to maxUnicodeValues; digits left over
    // at the end are ignored. A surrogate pair stays as two values.
    for (int j = 0; j < n / 4 && j < maxUnicodeValues; ++j) {
        unsigned int u = 0;
        parseHex(uStr + j * 4, 4, &u);
        s->u[s->len++] = u;
    }
    // Within a range only the last value advances: <00660069> with offset 1 becomes 0x66, 0x6a.
    if (s->len > 0)
        s->u[s->len - 1] += unsigned(offset);
    // The zero sends mapToUnicode on to the string table and clears any single value set earlier.
    m_map[code] = 0;
}

int CharCodeToUnicode::mapToUnicode(unsigned int c, unsigned int* u, int size) const
{
    if (c >= m_mapLen)
        return 0;
    // A single value takes precedence over a string entry for the same code. Zero counts as not
    // set, so a code mapped to 0 alone yields no result.
    if (m_map[c]) {
        if (size < 1)
            return 0;
        u[0] = m_map[c];
        return 1;
    }
    for (int i = 0; i < m_sMapLen; ++i) {
        if (m_sMap[i].c == c) {
            // A result longer than the caller's array is cut to size, and the number returned is
            // what was written.
            int n = m_sMap[i].len < size ? m_sMap[i].len : size;
            for (int j = 0; j < n; ++j)
                u[j] = m_sMap[i].u[j];
            return n;
        }
    }
    return 0;
}

void CharCodeToUnicode::setMapping(unsigned int c, const unsigned int* u, int len)
{
    // Unlike addMapping, this does not grow the table, so a code beyond its end is ignored.
    if (c >= m_mapLen)
        return;
    if (len == 1) {
        m_map[c] = u[0];
        return;
    }
    m_map[c] = 0;
    CharCodeToUnicodeString* s = appendString(8);
    s->c = c;
    // The length is held between 0 and maxUnicodeValues. An entry of length 0 makes mapToUnicode
    // return nothing for the code.
    s->len = len < maxUnicodeValues ? (len < 0 ? 0 : len) : maxUnicodeValues;
    for (int j = 0; j < s->len; ++j)
        s->u[j] = u[j];
}

CharCodeToUnicode* CharCodeToUnicode::parseCIDToUnicode(GString* fileName, GString* collection)
{
    FILE* f = fopen(fileName->getCString(), "r");
    if (!f)
        return nullptr;
    unsigned int size = 32768;
    unsigned int* map = static_cast<unsigned int*>(gmallocn(int(size), sizeof(unsigned int)));
    unsigned int mapLen = 0;
    char buf[64];
    while (mapLen < maxCIDs && getLine(buf, sizeof(buf), f)) {
        // Doubling from 32768 reaches exactly maxCIDs, 1048576, after five steps, where the loop
        // also stops.
        if (mapLen == size) {
            size *= 2;
            map = static_cast<unsigned int*>(greallocn(map, int(size), sizeof(unsigned int)));
        }
        unsigned int u = 0;
        // The position of a line is its CID, starting with 0. An unreadable line therefore stores
        // 0 but still takes its place, or the CIDs after it would shift.
        map[mapLen] = parseHex(buf, hexPrefixLength(buf), &u) ? u : 0;
        ++mapLen;
    }
    fclose(f);
    // Ownership of map passes to the new object, so it is not freed here.
    return new CharCodeToUnicode(collection->copy(), map, mapLen, false, nullptr, 0, 0);
}

CharCodeToUnicode* CharCodeToUnicode::parseUnicodeToUnicode(GString* fileName)
{
    FILE* f = fopen(fileName->getCString(), "r");
    if (!f)
        return nullptr;
    unsigned int size = 4096;
    unsigned int* map = static_cast<unsigned int*>(gmallocn(int(size), sizeof(unsigned int)));
    memset(map, 0, size * sizeof(unsigned int));
    unsigned int len = 0;
    CharCodeToUnicodeString* sMap = nullptr;
    int sMapLen = 0, sMapSize = 0;
    char buf[256];
    const char* seps = " \t\r\n";
    while (getLine(buf, sizeof(buf), f)) {
        char* save = nullptr;
        char* tok = strtok_r(buf, seps, &save);
        unsigned int code;
        // Checked before any growth, so a huge code on one line cannot force a huge table.
        if (!tok || !parseHex(tok, int(strlen(tok)), &code) || code > maxRemapCode)
            continue;
        unsigned int u[8];
        int n = 0;
        // Takes at most eight values and stops at the first token that is not hexadecimal, keeping
        // those before it.
        while (n < 8 && (tok = strtok_r(nullptr, seps, &save)) && parseHex(tok, int(strlen(tok)), &u[n]))
            ++n;
        if (n == 0)
            continue;
        if (code >= size) {
            unsigned int oldSize = size;
            // Doubles until the code fits: 0x5000 is 20480, so 4096 grows to 32768 in three steps.
            while (code >= size)
                size *= 2;
            map = static_cast<unsigned int*>(greallocn(map, int(size), sizeof(unsigned int)));
            memset(map + oldSize, 0, (size - oldSize) * sizeof(unsigned int));
        }
        if (n == 1) {
            map[code] = u[0];
        } else {
            // As in addMapping, zero here points to the string table, where the values follow.
            map[code] = 0;
            if (sMapLen == sMapSize) {
                sMapSize += 16;
                sMap = static_cast<CharCodeToUnicodeString*>(
                    greallocn(sMap, sMapSize, sizeof(CharCodeToUnicodeString)));
            }
            sMap[sMapLen].c = code;
            sMap[sMapLen].len = n;
            for (int j = 0; j < n; ++j)
                sMap[sMapLen].u[j] = u[j];
            ++sMapLen;
        }
        // Tracks the highest code seen plus one, since lines may come in any order; codes past it
        // then count as unmapped although the array is larger.
        if (code >= len)
            len = code + 1;
    }
    fclose(f);
    // The file name serves as the tag, which is what getUnicodeToUnicode in CFont searches its
    // cache for.
    return new CharCodeToUnicode(fileName->copy(), map, len, false, sMap, sMapLen, sMapSize);
}
