// Name-keyed compact embedded programs.
#include "fonts/EmbeddedFontUnitType1C.h"

#include "fonts/Gfx8BitFont.h"
#include "pdf/GString.h"
#include "pdf/gmem.h"

#include <cstring>

// Maps codes to glyphs of a compact program by comparing each code's encoding name with the name
// of every charset entry. The base is constructed with a null font, so it reads no program; the
// constructor then sets the tag, font names and code names itself and calls build last.
EmbeddedFontUnitType1C::EmbeddedFontUnitType1C(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnitCIDType0C(type, nullptr, page)
{
    for (char*& name : m_codeNames)
        name = nullptr;
    if (!font)
        return;
    // The tag and font name set by the base are replaced by copies that the unit owns.
    delete m_tag;
    m_tag = font->getTag()->copy();
    m_psName->clear();
    delete m_fontName;
    GString* name = font->getEmbeddedFontName() ? font->getEmbeddedFontName() : font->getName();
    m_fontName = name ? name->copy() : new GString();
    GetTrueName(m_fontName, m_psName);
    if (Gfx8BitFont* simple = dynamic_cast<Gfx8BitFont*>(font)) {
        for (int code = 0; code < 256; ++code) {
            if (simple->getEncoding()[code])
                m_codeNames[code] = copyString(simple->getEncoding()[code]);
        }
    }
    build(font);
}

EmbeddedFontUnitType1C::~EmbeddedFontUnitType1C()
{
    for (char* name : m_codeNames)
        gfree(name);
}

void EmbeddedFontUnitType1C::setCodeName(int code, const char* name)
{
    if (code < 0 || code > 255)
        return;
    gfree(m_codeNames[code]);
    m_codeNames[code] = name ? copyString(name) : nullptr;
}

unsigned short EmbeddedFontUnitType1C::GetIndex(int code, unsigned int*) { return CharNameToGID(code); }

unsigned short EmbeddedFontUnitType1C::CharNameToGID(int code) const
{
    if (code < 0 || code > 255 || !m_codeNames[code] || !m_charset)
        return 0;
    // The charset has no entry for glyph 0, so entry i names glyph i + 1 and the loop ends one
    // short of the glyph count. A match at entry 0 returns 1, and 0 means not found.
    for (int i = 0; i + 1 < m_glyphCount; ++i) {
        const char* s = stringOfSID(m_charset[i]);
        if (s && !strcmp(s, m_codeNames[code]))
            return static_cast<unsigned short>(i + 1);
    }
    return 0;
}
