// A composite (Type 0) font with one CIDFontType0 or CIDFontType2 descendant: codes are cut by its
// CMap, give CIDs, Unicode values and advances from W, DW, W2 and DW2.
#pragma once

#include "fonts/GfxFont.h"

class CMap;
class CharCodeToUnicode;

struct GfxFontCIDWidthExcep {
    unsigned int first;
    unsigned int last;
    double width;
};

struct GfxFontCIDWidthExcepV {
    unsigned int first;
    unsigned int last;
    double height;
    double vx;
    double vy;
};

class GfxCIDFont : public GfxFont {
public:
    GfxCIDFont(const char* tag, GString* name, Dict* fontDict, PrintParameter* parameters);
    ~GfxCIDFont() override;

    bool isCIDFont() const override { return true; }
    int getWMode() const override;
    int getNextChar(const char* s, int len, unsigned int* code, unsigned int* u, int uSize, int* uLen,
        double* dx, double* dy, double* ox, double* oy) override;

    CMap* getCMap() const { return m_cMap; }
    CharCodeToUnicode* getToUnicode() const { return m_ctu; }
    const unsigned short* getCIDToGID() const { return m_cidToGID; }
    int getCIDToGIDLen() const { return m_cidToGIDLen; }

    static bool isResidentJapaneseName(const char* baseFontName);

private:
    // False when the font cannot be built.
    bool build(Dict* fontDict);
    void release();
    void readWidths(Dict* desc);
    void readVerticalMetrics(Dict* desc);

    CMap* m_cMap;
    CharCodeToUnicode* m_ctu;
    double m_defWidth;
    double m_defHeight;
    double m_defVY;
    GfxFontCIDWidthExcep* m_exceps;
    int m_nExceps;
    GfxFontCIDWidthExcepV* m_excepsV;
    int m_nExcepsV;
    unsigned short* m_cidToGID;
    int m_cidToGIDLen;
};
