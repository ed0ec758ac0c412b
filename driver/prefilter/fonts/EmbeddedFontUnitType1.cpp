// Type 1 embedded programs.
#include "fonts/EmbeddedFontUnitType1.h"

#include "fonts/Gfx8BitFont.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cstring>

EmbeddedFontUnitType1::EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnit(type, font, page)
{
    for (int i = 0; i < 256; ++i)
        m_codeNames[i] = nullptr;
    if (Gfx8BitFont* simple = dynamic_cast<Gfx8BitFont*>(font)) {
        for (int code = 0; code < 256; ++code) {
            if (simple->getEncoding()[code])
                m_codeNames[code] = copyString(simple->getEncoding()[code]);
        }
    }
    int len = 0;
    char* bytes = font ? font->readEmbFontFile(&len) : nullptr;
    makePlatformFont(reinterpret_cast<unsigned char*>(bytes), len);
    if (!m_platformFont)
        return;
    // Glyph indexes are 16-bit, so no more glyphs can be named.
    const std::size_t n = std::min<std::size_t>(m_platformFont->glyphCount(), 0x10000);
    for (std::size_t g = 0; g < n; ++g) {
        if (auto name = m_platformFont->glyphName(unsigned(g)))
            m_glyphs.emplace(*name, static_cast<unsigned short>(g));
    }
}

EmbeddedFontUnitType1::~EmbeddedFontUnitType1()
{
    for (int i = 0; i < 256; ++i)
        gfree(m_codeNames[i]);
}

unsigned short EmbeddedFontUnitType1::GetIndex(int code, unsigned int*)
{
    if (code < 0 || code > 255 || !m_codeNames[code])
        return 0;
    auto found = m_glyphs.find(m_codeNames[code]);
    return found == m_glyphs.end() ? 0 : found->second;
}
