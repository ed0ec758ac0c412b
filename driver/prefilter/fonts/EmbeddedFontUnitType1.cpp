// Type 1 embedded programs.
#include "fonts/EmbeddedFontUnitType1.h"

#include "fonts/Gfx8BitFont.h"
#include "pdf/gmem.h"

#include <cstring>

EmbeddedFontUnitType1::EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnit(type, font, page)
{
    for (int i = 0; i < 256; ++i)
        m_codeNames[i] = m_glyphNames[i] = nullptr;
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
    std::size_t n = m_platformFont->glyphCount();
    for (unsigned int g = 0; g < 256 && g < n; ++g) {
        if (auto name = m_platformFont->glyphName(g))
            m_glyphNames[g] = copyString(name->c_str());
    }
}

EmbeddedFontUnitType1::~EmbeddedFontUnitType1()
{
    for (int i = 0; i < 256; ++i) {
        gfree(m_codeNames[i]);
        gfree(m_glyphNames[i]);
    }
}

unsigned short EmbeddedFontUnitType1::GetIndex(int code, unsigned int*)
{
    if (code < 0 || code > 255 || !m_codeNames[code])
        return 0;
    for (int g = 0; g < 256; ++g) {
        if (m_glyphNames[g] && !strcmp(m_glyphNames[g], m_codeNames[code]))
            return static_cast<unsigned short>(g);
    }
    return 0;
}
