// Reads the name and built-in encoding of a compact (CFF) Type 1 program.
#pragma once

#include "fonts/FontFile.h"

class GString;

class Type1CFontFile : public FontFile {
public:
    static constexpr int maxOperands = 48;

    Type1CFontFile(const char* file, int len);
    ~Type1CFontFile() override;

    bool isOk() const { return m_ok; }
    const char* getName() override;
    // Read on first request.
    const char* const* getEncoding() override;

    // The string of a SID (standard up to 390, else from the String INDEX); empty when none fits.
    char* getString(int sid, char* buf, int size) const;
    // One DICT operand at *pos (advanced); 0 past the end.
    double getNum(int* pos, bool* isReal) const;
    // A charset of glyphCount SIDs (the caller's, gfree); predefined for 0, 1 and 2.
    unsigned short* readCharset(int charset, int nGlyphs) const;

private:
    void readEncoding();

    const unsigned char* m_file;
    int m_len;
    GString* m_name;
    char** m_encoding;
    int m_topDictIdxPos;
    int m_stringIdxPos;
    int m_gsubrIdxPos;
    bool m_ok;
};
