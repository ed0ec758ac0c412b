// Which Unicode values a character code stands for: a direct map of single values plus records for
// codes with several (at most 8). Read from ToUnicode CMaps, built from glyph names, or read from the
// configuration's CID-to-Unicode and Unicode-to-Unicode files. Shared and reference counted: a holder
// takes a reference with incRefCnt and gives it back with decRefCnt.
#pragma once

class CFont;
class GString;
class PrintParameter;

struct CharCodeToUnicodeString {
    unsigned int c;
    unsigned int u[8];
    int len;
};

class CharCodeToUnicode {
public:
    static constexpr int maxUnicodeValues = 8;

    explicit CharCodeToUnicode(GString* tag);
    // Adopts the direct map (or copies it) and adopts the string records.
    CharCodeToUnicode(GString* tag, unsigned int* map, unsigned int mapLen, bool copyMap,
        CharCodeToUnicodeString* sMap, int sMapLen, int sMapSize);
    CharCodeToUnicode(const CharCodeToUnicode&) = delete;
    CharCodeToUnicode& operator=(const CharCodeToUnicode&) = delete;

    static CharCodeToUnicode* make8BitToUnicode(const unsigned int* toUnicode);
    // ToUnicode CMap text with codes of nBits bits (8 or 16); usecmap files are looked up through the
    // font configuration of the parameters.
    static CharCodeToUnicode* parseCMap(GString* buf, int nBits, PrintParameter* parameters);
    void mergeCMap(GString* buf, int nBits, PrintParameter* parameters);
    // Null when the file cannot be opened.
    static CharCodeToUnicode* parseCIDToUnicode(GString* fileName, GString* collection);
    static CharCodeToUnicode* parseUnicodeToUnicode(GString* fileName);

    // The number of values written (at most size); 0 when the code maps to nothing.
    int mapToUnicode(unsigned int c, unsigned int* u, int size) const;
    void setMapping(unsigned int c, const unsigned int* u, int len);
    void addMapping(unsigned int code, const char* uStr, int n, int offset);

    bool match(const GString* tag) const;
    GString* getTag() const { return m_tag; }
    unsigned int getLength() const { return m_mapLen; }

    void incRefCnt() { ++m_refCnt; }
    void decRefCnt();

private:
    ~CharCodeToUnicode();
    // Reads CMap text from the byte source; `depth` bounds usecmap nesting.
    void parseCMap1(int (*getCharFunc)(void*), void* data, int nBits, CFont* fonts, int depth);
    CharCodeToUnicodeString* appendString(int growth);

    GString* m_tag;
    unsigned int* m_map;
    unsigned int m_mapLen;
    CharCodeToUnicodeString* m_sMap;
    int m_sMapLen;
    int m_sMapSize;
    int m_refCnt;
};
