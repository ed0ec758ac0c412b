// Turns a Unicode value into the bytes of a text encoding: resident range tables, resident functions
// (UTF-8, UCS-2), or a map read from a Unicode-map file. Shared and reference counted.
#pragma once

class CFont;
class GString;

struct UnicodeMapRange {
    unsigned int start;
    unsigned int end;
    unsigned int code;
    int nBytes;
};

struct UnicodeMapExt {
    unsigned int u;
    char code[16];
    int nBytes;
};

using UnicodeMapFunc = int (*)(unsigned int u, char* buf, int bufSize);

enum UnicodeMapKind {
    unicodeMapUser = 0,
    unicodeMapResident = 1,
    unicodeMapFunc = 2,
};

class UnicodeMap {
public:
    // Resident ranges; the table is not copied.
    UnicodeMap(const char* encodingName, bool unicodeOut, const UnicodeMapRange* ranges, int len);
    UnicodeMap(const char* encodingName, bool unicodeOut, UnicodeMapFunc func);
    UnicodeMap(const UnicodeMap&) = delete;
    UnicodeMap& operator=(const UnicodeMap&) = delete;

    // The map of the encoding's configured file; null when there is none.
    static UnicodeMap* parse(GString* encodingName, CFont* fonts);

    GString* getEncodingName() const { return m_encodingName; }
    bool isUnicode() const { return m_unicodeOut; }
    bool match(const GString* encodingName) const;

    // Bytes written; 0 when u cannot be encoded or the code does not fit.
    int mapUnicode(unsigned int u, char* buf, int bufSize) const;

    void incRefCnt() { ++m_refCnt; }
    void decRefCnt();

private:
    explicit UnicodeMap(GString* encodingName);
    ~UnicodeMap();

    GString* m_encodingName;
    UnicodeMapKind m_kind;
    bool m_unicodeOut;
    const UnicodeMapRange* m_ranges;
    UnicodeMapFunc m_func;
    int m_len;
    UnicodeMapExt* m_eMaps;
    int m_eMapsLen;
    int m_refCnt;
};
