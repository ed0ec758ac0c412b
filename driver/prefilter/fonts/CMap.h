// Turns the bytes of a string shown in a composite font into CIDs. Read from a CMap file that the font
// configuration finds, or an identity map for "Identity", "Identity-H" and "Identity-V". A code space
// is a tree of 256-entry vectors, one level per byte. Shared and reference counted.
#pragma once

class CFont;
class CMapCache;
class GString;

struct CMapVectorEntry {
    int isVector;
    union {
        CMapVectorEntry* vector;
        unsigned int cid;
    };
};

class CMap {
public:
    // Codes are at most this many bytes long.
    static constexpr int maxCodeBytes = 4;
    // Sub-vectors one CMap may allocate; ranges beyond are dropped.
    static constexpr int maxVectors = 4096;
    // usecmap nesting beyond this adds nothing (a file may use itself).
    static constexpr int maxUseDepth = 8;

    // Null when there is neither a file nor an identity name.
    static CMap* parse(CMapCache* cache, GString* collection, GString* cMapName, CFont* fonts, int depth = 0);
    // Adopts both strings; writing mode 0; an empty top vector.
    CMap(GString* collection, GString* cMapName);
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    GString* getCollection() const { return m_collection; }
    GString* getCMapName() const { return m_cMapName; }
    bool match(const GString* collection, const GString* cMapName) const;
    int getWMode() const { return m_wMode; }
    bool isIdentity() const { return m_vector == nullptr; }

    // The CID of the code at s and the number of bytes it takes.
    unsigned int getCID(const char* s, int len, int* nUsed) const;

    void incRefCnt() { ++m_refCnt; }
    void decRefCnt();

private:
    CMap(GString* collection, GString* cMapName, int wMode);
    ~CMap();
    void parseFile(CMapCache* cache, void* file, CFont* fonts, int depth);
    CMapVectorEntry* newVector();
    void addCodeSpace(CMapVectorEntry* vec, unsigned int start, unsigned int end, int nBytes);
    void addCIDs(unsigned int start, unsigned int end, int nBytes, unsigned int firstCID);
    void useCMap(CMapCache* cache, const char* useName, CFont* fonts, int depth);
    void copyVector(CMapVectorEntry* dest, const CMapVectorEntry* src);
    static void freeCMapVector(CMapVectorEntry* vec);

    GString* m_collection;
    GString* m_cMapName;
    int m_wMode;
    CMapVectorEntry* m_vector;
    int m_vectorCount;
    int m_refCnt;
};
