// A Type 1 embedded program: codes map to the platform font's glyphs by glyph name, over every glyph of
// the program (fonts with more than 256 glyphs are common). The composite-glyph (seac) data stays empty,
// so no code is treated as one.
#pragma once

#include "fonts/EmbeddedFontUnit.h"

#include <string>
#include <unordered_map>

class EmbeddedFontUnitType1 : public EmbeddedFontUnit {
public:
    EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitType1() override;

    unsigned short GetIndex(int code, unsigned int* unicode) override;

private:
    char* m_codeNames[256];
    // The first glyph of each name.
    std::unordered_map<std::string, unsigned short> m_glyphs;
};
