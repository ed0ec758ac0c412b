// CMap files and identity CMaps.
#include "fonts/CMap.h"

#include "fonts/CFont.h"
#include "fonts/CMapCache.h"
#include "fonts/FontText.h"
#include "pdf/GString.h"
#include "pdf/PSTokenizer.h"
#include "pdf/gmem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A code token: "<" hex ">" of an even number of digits, at least one byte, at most maxCodeBytes.
bool readCode(const char* tok, int len, unsigned int* value, int* nBytes)
{
    // The shortest valid token is four characters, such as <00>. For <8140> the length is 6, so n
    // becomes 2 and the value 0x8140.
    if (len < 4 || len % 2 || tok[0] != '<' || tok[len - 1] != '>')
        return false;
    int n = (len - 2) / 2;
    if (n > CMap::maxCodeBytes)
        return false;
    if (!parseHex(tok + 1, len - 2, value))
        return false;
    *nBytes = n;
    return true;
}

} // namespace

CMap::CMap(GString* collection, GString* cMapName)
    : m_collection(collection)
    , m_cMapName(cMapName)
    , m_wMode(0)
    , m_vector(nullptr)
    , m_vectorCount(0)
    , m_refCnt(1)
{
    // The top vector is not counted in m_vectorCount, which covers only the vectors below it.
    m_vector = newVector();
}

// Builds an identity map: m_vector stays null, which is what isIdentity and getCID test.
CMap::CMap(GString* collection, GString* cMapName, int wMode)
    : m_collection(collection)
    , m_cMapName(cMapName)
    , m_wMode(wMode)
    , m_vector(nullptr)
    , m_vectorCount(0)
    , m_refCnt(1)
{
}

// Private, so a CMap is released through decRefCnt and not deleted directly.
CMap::~CMap()
{
    delete m_collection;
    delete m_cMapName;
    if (m_vector)
        freeCMapVector(m_vector);
}

void CMap::decRefCnt()
{
    if (--m_refCnt == 0)
        delete this;
}

// Entries start as leaves with CID 0, so a code that no range covers maps to 0. The memory must be
// filled before use because getCID and freeCMapVector both trust isVector.
CMapVectorEntry* CMap::newVector()
{
    CMapVectorEntry* vec = static_cast<CMapVectorEntry*>(gmallocn(256, sizeof(CMapVectorEntry)));
    for (int i = 0; i < 256; ++i) {
        vec[i].isVector = 0;
        vec[i].cid = 0;
    }
    return vec;
}

void CMap::freeCMapVector(CMapVectorEntry* vec)
{
    for (int i = 0; i < 256; ++i) {
        // The union holds a pointer only when isVector is set; otherwise the same bytes are a CID
        // and must not be followed.
        if (vec[i].isVector)
            freeCMapVector(vec[i].vector);
    }
    gfree(vec);
}

bool CMap::match(const GString* collection, const GString* cMapName) const
{
    return !strcmp(m_collection->getCString(), collection->getCString())
        && !strcmp(m_cMapName->getCString(), cMapName->getCString());
}

CMap* CMap::parse(CMapCache* cache, GString* collection, GString* cMapName, CFont* fonts, int depth)
{
    // A file found in the configured folders comes before the built-in identity names, so it can
    // replace even Identity-H.
    FILE* f = fonts ? fonts->findCMapFile(collection, cMapName) : nullptr;
    if (!f) {
        const char* name = cMapName->getCString();
        if (!strcmp(name, "Identity") || !strcmp(name, "Identity-H"))
            return new CMap(collection->copy(), cMapName->copy(), 0);
        if (!strcmp(name, "Identity-V"))
            return new CMap(collection->copy(), cMapName->copy(), 1);
        return nullptr;
    }
    // The constructor adopts its strings, so it gets copies and the caller keeps its own. The
    // initial reference goes to the caller.
    CMap* cMap = new CMap(collection->copy(), cMapName->copy());
    cMap->parseFile(cache, f, fonts, depth);
    fclose(f);
    return cMap;
}

void CMap::parseFile(CMapCache* cache, void* file, CFont* fonts, int depth)
{
    char tok1[256], tok2[256], tok3[256];
    int n1, n2, n3;
    unsigned int start, end;
    int nBytes, nBytes2;
    PSTokenizer pst(&getCharFromFile, file);
    // The previous token starts empty, so a section that opens the text is seen too.
    tok1[0] = '\0';
    n1 = 0;
    while (pst.getToken(tok2, sizeof(tok2), &n2)) {
        // Operands come before their operator, as in "/Base usecmap", so tok1 holds the previous
        // token while tok2 is tested.
        if (!strcmp(tok2, "usecmap")) {
            if (tok1[0] == '/')
                useCMap(cache, tok1 + 1, fonts, depth);
            tok1[0] = '\0';
            n1 = 0;
        } else if (!strcmp(tok1, "/WMode")) {
            // Here the name comes first: in "/WMode 1 def" the value is the current token.
            m_wMode = atoi(tok2);
            tok1[0] = '\0';
            n1 = 0;
        } else if (!strcmp(tok2, "begincodespacerange")) {
            while (pst.getToken(tok1, sizeof(tok1), &n1)) {
                if (!strcmp(tok1, "endcodespacerange"))
                    break;
                // An end marker in the second position also closes the section, so an incomplete
                // pair does not swallow what follows.
                if (!pst.getToken(tok2, sizeof(tok2), &n2) || !strcmp(tok2, "endcodespacerange"))
                    break;
                // Both ends must have the same byte length. A bad pair is skipped and the section
                // goes on.
                if (n1 == n2 && readCode(tok1, n1, &start, &nBytes) && readCode(tok2, n2, &end, &nBytes2))
                    addCodeSpace(m_vector, start, end, nBytes);
            }
            tok1[0] = '\0';
            n1 = 0;
        } else if (!strcmp(tok2, "begincidrange")) {
            while (pst.getToken(tok1, sizeof(tok1), &n1)) {
                if (!strcmp(tok1, "endcidrange"))
                    break;
                if (!pst.getToken(tok2, sizeof(tok2), &n2) || !strcmp(tok2, "endcidrange")
                    || !pst.getToken(tok3, sizeof(tok3), &n3) || !strcmp(tok3, "endcidrange"))
                    break;
                // For example, <8140> <817e> 633 gives a two-byte range whose first CID is 633.
                if (n1 == n2 && readCode(tok1, n1, &start, &nBytes) && readCode(tok2, n2, &end, &nBytes2))
                    addCIDs(start, end, nBytes, unsigned(strtoul(tok3, nullptr, 10)));
            }
            tok1[0] = '\0';
            n1 = 0;
        } else {
            // Moves the window on by one token; the extra byte is the terminating zero.
            memcpy(tok1, tok2, size_t(n2) + 1);
            n1 = n2;
        }
    }
}

void CMap::addCodeSpace(CMapVectorEntry* vec, unsigned int start, unsigned int end, int nBytes)
{
    // The last byte needs no vector of its own, since the vector already reached holds its leaves.
    if (nBytes < 2)
        return;
    int shift = 8 * (nBytes - 1);
    unsigned int startByte = (start >> shift) & 0xff;
    unsigned int endByte = (end >> shift) & 0xff;
    unsigned int restMask = (1u << shift) - 1;
    // For the two-byte range 8140 to 9ffc, shift is 8 and the loop covers 0x81 to 0x9f, giving 31
    // sub-vectors.
    for (unsigned int i = startByte; i <= endByte; ++i) {
        // Overlapping ranges share a vector that is already there. Turning a leaf into a vector
        // discards its CID, as the two share storage.
        if (!vec[i].isVector) {
            if (m_vectorCount >= maxVectors)
                return;
            ++m_vectorCount;
            vec[i].isVector = 1;
            vec[i].vector = newVector();
        }
        addCodeSpace(vec[i].vector, start & restMask, end & restMask, nBytes - 1);
    }
}

void CMap::addCIDs(unsigned int start, unsigned int end, int nBytes, unsigned int firstCID)
{
    CMapVectorEntry* vec = m_vector;
    for (int i = nBytes - 1; i >= 1; --i) {
        unsigned int byte = (start >> (8 * i)) & 0xff;
        // The code space must already have created the path, so CID ranges take effect only after
        // the code space range that covers them.
        if (!vec[byte].isVector)
            return;
        vec = vec[byte].vector;
    }
    unsigned int cid = firstCID;
    // Only the last byte runs; the higher ones come from start. With 8140 to 817e and 633, bytes
    // 0x40 to 0x7e get CIDs 633 to 695.
    for (unsigned int byte = start & 0xff; byte <= (end & 0xff); ++byte, ++cid) {
        if (!vec[byte].isVector)
            vec[byte].cid = cid;
    }
}

void CMap::useCMap(CMapCache* cache, const char* useName, CFont* fonts, int depth)
{
    if (!cache || depth >= maxUseDepth)
        return;
    GString name(useName);
    // The cache stores a map only after it is parsed, so a file that uses itself misses each time
    // and is parsed again; the growing depth ends this.
    CMap* sub = cache->getCMap(m_collection, &name, fonts, depth + 1);
    if (!sub)
        return;
    // An identity map has no tree, so using one adds nothing.
    if (sub->m_vector)
        copyVector(m_vector, sub->m_vector);
    sub->decRefCnt();
}

// Copies the tree deeply, because the source stays with its own CMap and is freed with it.
void CMap::copyVector(CMapVectorEntry* dest, const CMapVectorEntry* src)
{
    for (int i = 0; i < 256; ++i) {
        if (src[i].isVector) {
            if (!dest[i].isVector) {
                // At the limit this branch is dropped, but the loop goes on to copy the remaining
                // leaves.
                if (m_vectorCount >= maxVectors)
                    continue;
                ++m_vectorCount;
                dest[i].isVector = 1;
                dest[i].vector = newVector();
            }
            copyVector(dest[i].vector, src[i].vector);
        } else if (!dest[i].isVector) {
            // The copied CID replaces the one here, even with 0, so ranges read after usecmap
            // override the used map and not the other way round.
            dest[i].cid = src[i].cid;
        }
    }
}

unsigned int CMap::getCID(const char* s, int len, int* nUsed) const
{
    if (!m_vector) {
        *nUsed = 2;
        if (len < 2)
            return 0;
        // The casts keep bytes above 0x7f from turning negative: 0x81 and 0x40 give 0x8140.
        return (unsigned(static_cast<unsigned char>(s[0])) << 8) + static_cast<unsigned char>(s[1]);
    }
    const CMapVectorEntry* vec = m_vector;
    for (int n = 0; n < len; ++n) {
        unsigned char c = static_cast<unsigned char>(s[n]);
        // A leaf ends the code, so its depth in the tree decides how many bytes are used: one at
        // the top level, two below it.
        if (!vec[c].isVector) {
            *nUsed = n + 1;
            return vec[c].cid;
        }
        vec = vec[c].vector;
    }
    *nUsed = len;
    // The string ended inside a code: all its bytes count as used and the CID is 0.
    return 0;
}
