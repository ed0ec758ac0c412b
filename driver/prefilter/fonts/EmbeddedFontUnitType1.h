// A Type 1 embedded program: codes map to the platform font's glyphs by glyph name, over every glyph of
// the program (fonts with more than 256 glyphs are common). An accented composite (seac) glyph is drawn
// as its base and its accent, each a glyph of the program named by its standard code, the accent moved by
// the composite's offset. Left side bearings stay 0: the outlines carry their own.
#pragma once

#include "fonts/EmbeddedFontUnit.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

class EmbeddedFontUnitType1 : public EmbeddedFontUnit {
public:
    EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page);
    ~EmbeddedFontUnitType1() override;

    unsigned short GetIndex(int code, unsigned int* unicode) override;
    bool isSeacOp(int glyph) override;
    // Base advance, accent x and y offsets (in 1/1000 em), base character, accent character (standard
    // codes); null for a glyph that is no composite.
    const void* GetSeacTable(int glyph) override;
    // The glyph of a standard code; 0 when the program has none.
    int GetSeacIndex(int character) override;

private:
    using SeacRecord = std::array<short, 5>;
    const SeacRecord* seacRecord(int glyph);

    // Worked out on first use, for the glyphs that are drawn.
    std::map<int, std::optional<SeacRecord>> m_seac;
    char* m_codeNames[256];
    // The first glyph of each name.
    std::unordered_map<std::string, unsigned short> m_glyphs;
};
