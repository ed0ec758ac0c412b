// Simple fonts (Type 1, Type 1C, Type 3, TrueType and unknown kinds): one byte per character, 256
// encoding names, Unicode values and widths.
#pragma once

#include "fonts/GfxFont.h"

class CharCodeToUnicode;
class TrueTypeFontFile;

class Gfx8BitFont : public GfxFont {
public:
    Gfx8BitFont(const char* tag, GString* name, GfxFontType type, Dict* fontDict, PrintParameter* parameters);
    ~Gfx8BitFont() override;

    int getNextChar(const char* s, int len, unsigned int* code, unsigned int* u, int uSize, int* uLen,
        double* dx, double* dy, double* ox, double* oy) override;

    // Glyph names by code (null where none); the array stays the font's.
    const char* const* getEncoding() const { return m_enc; }
    CharCodeToUnicode* getToUnicode() const { return m_ctu; }
    bool getHasEncoding() const { return m_hasEncoding; }
    bool getUsesMacRomanEnc() const { return m_usesMacRomanEnc; }
    double getWidth(unsigned char c) const { return m_widths[c]; }

    Object* getCharProc(unsigned int code, Object* destination) override;
    Dict* getResources() override;
    // The glyph index of each code in the TrueType program: 256 entries, the caller's (gfree).
    unsigned short* getCodeToGIDMap(TrueTypeFontFile* ff);

protected:
    bool m_cidLike;

private:
    void build(Dict* fontDict);
    void release();

    const char* m_enc[256];
    char m_encFree[256];
    CharCodeToUnicode* m_ctu;
    bool m_hasEncoding;
    bool m_usesMacRomanEnc;
    double m_widths[256];
    Object m_charProcs;
    Object m_resources;
};
