// Route choice and positions of text drawn glyph by glyph.
#include "devices/DrawTextBase.h"

#include "fonts/EmbeddedFontUnit.h"
#include "fonts/GfxFont.h"
#include "fonts/UnicodeMap.h"
#include "graphics/GfxState.h"
#include "pdf/GString.h"

#include <cstring>

// Holds one string's drawing data and chooses how each of its characters is drawn. For each
// character SetData stores the code, Unicode values and position, and then MakeFontData builds the
// code bytes from them and calls the virtual Draw with a route. Subclasses turn those bytes into a
// glyph with GlyphOfCode and place it with the position getters. m_unit is null until a subclass
// sets it, and the glyph and bearing methods allow for that.
DrawTextBase::DrawTextBase(GfxState* state, GfxFont* font, GString* text, UnicodeMap* map, EmbeddedFont* fonts,
    int length, unsigned page)
    : m_state(state), m_font(font), m_map(map), m_fonts(fonts), m_length(length), m_page(page)
{
    m_writingMode = font->getWMode();
    if (!font->isCIDFont() && text)
        m_mappedText.assign(text->getCString(), std::size_t(text->getLength()));
    m_embedded = font->hasEmbeddedFont();
    if (!m_embedded && fonts)
        m_fatal = true;
}

DrawTextBase::~DrawTextBase() = default;

bool DrawTextBase::isResidentJapaneseName(const GString* name)
{
    // Only the length of the prefix is tested, not its characters:
    // "ABCDEF+Ryumin-Light-83pv-RKSJ-H" is compared from the R on, and a name of exactly seven
    // characters compares as an empty string.
    if (!name || name->getLength() < 7)
        return false;
    const char* rest = name->getCString() + 7;
    return std::strcmp(rest, "Ryumin-Light-83pv-RKSJ-H") == 0 || std::strcmp(rest, "GothicBBB-Medium-83pv-RKSJ-H") == 0;
}

int DrawTextBase::fontKindOf(const GfxFont* font)
{
    if (font->getType() == fontTypeCIDType2 && isResidentJapaneseName(font->getName()))
        return fontTypeResidentJapanese;
    return font->getType();
}

void DrawTextBase::SetData(unsigned code, const unsigned* unicode, int count, const char* position, double x, double y)
{
    m_code = code;
    // Keeps the count within the array: 12 values are cut to 8, and a negative count becomes 0.
    m_unicodeCount = count < 0 ? 0 : count > kMaxUnicode ? kMaxUnicode : count;
    for (int i = 0; i < m_unicodeCount; ++i)
        m_unicode[i] = unicode[i];
    m_position = position;
    m_x = x;
    m_y = y;
}

void DrawTextBase::MakeFontData(int mode)
{
    m_codeBytes.clear();
    int kind = fontKindOf(m_font);
    if (m_font->isCIDFont()) {
        m_mappedText.clear();
        m_unicodeBytes.clear();
        if (m_map) {
            for (int i = 0; i < m_unicodeCount; ++i) {
                char mapped[kMaxUnicode];
                int n = m_map->mapUnicode(m_unicode[i], mapped, int(sizeof mapped));
                m_mappedText.append(mapped, std::size_t(n > 0 ? n : 0));
            }
        } else if (m_unicodeCount > 0) {
            // High byte first, from the first value's low 16 bits: 0x3042 gives the bytes 0x30
            // 0x42.
            m_unicodeBytes = {char((m_unicode[0] >> 8) & 0xFF), char(m_unicode[0] & 0xFF)};
        }
        // A CID glyph is found by its code through the embedded unit: Unicode values tell what a glyph
        // means, not which glyph it is, and many CID fonts carry none.
        m_codeBytes = {char((m_code >> 8) & 0xFF), char(m_code & 0xFF)};
        if (m_writingMode != 0)
            return;
        Draw(mode, kRouteCode, m_code);
        return;
    }
    unsigned byte = m_code & 0xFF;
    // Type 1C goes by code whether or not the font is embedded; Type 1 and TrueType do so only
    // when it is. The leading zero byte makes the code two bytes, as for CID fonts.
    if (kind == fontTypeType1C || ((kind == fontTypeType1 || kind == fontTypeTrueType) && m_embedded)) {
        m_codeBytes = {char(0), char(byte)};
        if (kind == fontTypeType1 && m_unit) {
            // GlyphOfCode reads m_codeBytes, so the bytes have to be set before this test for an
            // accented composite.
            unsigned short glyph = GlyphOfCode();
            Draw(mode, m_unit->isSeacOp(glyph) ? kRouteSeac : kRouteCode, byte);
            return;
        }
        Draw(mode, kRouteCode, byte);
        return;
    }
    m_codeBytes = std::string(1, char(byte));
    Draw(mode, kRouteByteUnicode, byte);
}

unsigned short DrawTextBase::GlyphOfCode() const
{
    unsigned value = 0;
    // The bytes 0x12 0x34 give 0x1234. The unsigned casts keep a byte such as 0x80 from being
    // sign-extended where char is signed.
    if (m_codeBytes.size() >= 2)
        value = (unsigned(static_cast<unsigned char>(m_codeBytes[0])) << 8) | static_cast<unsigned char>(m_codeBytes[1]);
    else if (m_codeBytes.size() == 1)
        value = static_cast<unsigned char>(m_codeBytes[0]);
    if (!m_unit)
        return static_cast<unsigned short>(value);
    unsigned unicode[kMaxUnicode];
    std::memcpy(unicode, m_unicode, sizeof unicode);
    return m_unit->GetIndex(int(value), unicode);
}

float DrawTextBase::GetXPosition(double x, double y) const
{
    const double* m = m_state->getTextMat();
    // Only the linear part of the text matrix is used, because m_startX supplies the origin. With
    // a matrix of 2 0 0 2, x = 5 and a start of 100 the result is 110, before offset and bearing.
    return float(x * m[0] + y * m[2] - m_xOffset + m_leftSideBearing + m_startX);
}

float DrawTextBase::GetXPositionFromTextMatrix(double x, double y) const
{
    const double* m = m_state->getTextMat();
    return float(x * m[0] + y * m[2] + m_startX);
}

float DrawTextBase::GetYPosition(double x, double y) const
{
    const double* m = m_state->getTextMat();
    return float(x * m[1] + y * m[3] + m_startY);
}

void DrawTextBase::SetLeftSideBearing(unsigned short glyph)
{
    // The factor is one hundredth, so a bearing of 150 becomes 1.5. Without a unit the previous
    // bearing stays.
    if (m_unit)
        m_leftSideBearing = m_unit->GetLeftSideBearing(glyph) * 72.0 / 7200.0;
}
