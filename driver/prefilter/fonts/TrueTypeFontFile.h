// Reads a TrueType program's table directory, cmap subtables and post-table glyph names, and writes a
// copy the platform font engine accepts (missing cmap and name tables added, loca and glyf sorted).
// The constructor edits bytes of the name table in place.
#pragma once

#include "fonts/FontFile.h"

class GHash;
class GString;

struct TTFontTableHdr {
    char tag[4];
    unsigned int checksum;
    int offset;
    int length;
};

struct TTFontCmap {
    int platform;
    int encoding;
    int offset;
    int len;
    int fmt;
};

class TrueTypeFontFile : public FontFile {
public:
    TrueTypeFontFile(char* file, int len);
    ~TrueTypeFontFile() override;

    bool isOk() const { return m_ok; }
    const char* getName() override { return nullptr; }
    const char* const* getEncoding() override;
    bool isBitMap() override { return m_bitmap; }

    int getNumCmaps() const { return m_nCmaps; }
    int getCmapPlatform(int i) const { return i >= 0 && i < m_nCmaps ? m_cmaps[i].platform : -1; }
    int getCmapEncoding(int i) const { return i >= 0 && i < m_nCmaps ? m_cmaps[i].encoding : -1; }
    // 0 when the subtable has no glyph for the code.
    unsigned short mapCodeToGID(int i, int code) const;
    unsigned short getCmapEntry(int fmt, int offset, int code) const;
    // Glyph name to glyph index (values are indexes cast to pointers); the caller's. Null without post.
    GHash* getNameToGID() const;
    void writeTTF(GString* out) const;

    int seekTable(const char* tag) const;
    int seekTableIdx(const char* tag) const;

private:
    unsigned int getU8(int pos) const;
    unsigned int getU16(int pos) const;
    int getS16(int pos) const;
    unsigned int getU32(int pos) const;
    bool inFile(long pos, long n) const { return pos >= 0 && n >= 0 && pos + n <= m_len; }

    unsigned char* m_file;
    int m_len;
    const char** m_encoding;
    TTFontTableHdr* m_tableHdrs;
    int m_nTables;
    int m_locaFmt;
    int m_nGlyphs;
    bool m_cmapLengthFixed;
    TTFontCmap* m_cmaps;
    int m_nCmaps;
    bool m_ok;
    bool m_bitmap;
};
