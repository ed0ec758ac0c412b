// A Type 1 embedded program: codes map to the platform font's glyphs 0 to 255 by glyph name. The
// composite-glyph (seac) data stays empty, so no code is treated as one.
#pragma once

#include "fonts/EmbeddedFontUnit.h"

class EmbeddedFontUnitType1 : public EmbeddedFontUnit {
public:
    EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitType1() override;

    unsigned short GetIndex(int code, unsigned int* unicode) override;

private:
    char* m_codeNames[256];
    char* m_glyphNames[256];
};
