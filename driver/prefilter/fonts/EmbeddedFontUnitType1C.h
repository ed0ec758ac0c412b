// A name-keyed compact program of a Type 1C font: codes map to glyphs through their encoding names.
#pragma once

#include "fonts/EmbeddedFontUnitCIDType0C.h"

class EmbeddedFontUnitType1C : public EmbeddedFontUnitCIDType0C {
public:
    EmbeddedFontUnitType1C(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitType1C() override;

    unsigned short GetIndex(int code, unsigned int* unicode) override;

    // Sets the code names directly (for a unit made without a font object).
    void setCodeName(int code, const char* name);

private:
    unsigned short CharNameToGID(int code) const;

    char* m_codeNames[256];
};
