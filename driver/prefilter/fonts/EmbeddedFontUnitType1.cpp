// Type 1 embedded programs.
#include "fonts/EmbeddedFontUnitType1.h"

#include "fonts/FontEncodingTables.h"
#include "fonts/Gfx8BitFont.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Maps codes to glyphs in two steps, from the code to its encoding name and from the name to a
// glyph index listed from the platform font. The constructor fills both tables, and GetIndex only
// looks them up. For accented composites, seacRecord turns the platform's two part glyphs into
// standard codes, and GetSeacIndex takes such a code back to a glyph through the same name table.
EmbeddedFontUnitType1::EmbeddedFontUnitType1(GfxFontType type, GfxFont* font, unsigned int page)
    : EmbeddedFontUnit(type, font, page)
{
    // A font that is not a Gfx8BitFont leaves all names null, and GetIndex then answers 0 for
    // every code.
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

const EmbeddedFontUnitType1::SeacRecord* EmbeddedFontUnitType1::seacRecord(int glyph)
{
    // Glyphs that are no composite are remembered too, as an empty optional, so the platform is
    // asked once per glyph. Map nodes do not move, so a returned pointer stays good while other
    // glyphs are added.
    auto known = m_seac.find(glyph);
    if (known != m_seac.end())
        return known->second ? &*known->second : nullptr;
    std::optional<SeacRecord> record;
    auto composite = m_platformFont && glyph >= 0 ? m_platformFont->accentedComposite(unsigned(glyph)) : std::nullopt;
    // The parts of a seac are glyphs of standard codes.
    auto standardCode = [&](unsigned part) -> int {
        // The lowest standard code with the part's name wins; an unnamed part or one outside the
        // encoding gives -1, and then the glyph counts as no composite.
        const auto name = m_platformFont->glyphName(part);
        for (int code = 0; name && code < 256; ++code)
            if (standardEncoding[code] && *name == standardEncoding[code])
                return code;
        return -1;
    };
    if (composite) {
        const int base = standardCode(composite->base), accent = standardCode(composite->accent);
        if (base >= 0 && accent >= 0) {
            // Offsets go from em to thousandths, rounded to nearest: 0.125 becomes 125.
            record = SeacRecord{0, short(std::lround(composite->accentOffset.x * 1000)),
                short(std::lround(composite->accentOffset.y * 1000)), short(base), short(accent)};
        }
    }
    auto& stored = m_seac[glyph] = record;
    return stored ? &*stored : nullptr;
}

bool EmbeddedFontUnitType1::isSeacOp(int glyph) { return seacRecord(glyph) != nullptr; }

const void* EmbeddedFontUnitType1::GetSeacTable(int glyph) { return seacRecord(glyph); }

int EmbeddedFontUnitType1::GetSeacIndex(int character)
{
    if (character < 0 || character > 255 || !standardEncoding[character])
        return 0;
    auto found = m_glyphs.find(standardEncoding[character]);
    return found == m_glyphs.end() ? 0 : found->second;
}
