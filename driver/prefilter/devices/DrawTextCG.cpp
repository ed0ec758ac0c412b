// Font set-up, glyph routes and outlines of text drawn on a graphics context.
#include "devices/DrawTextCG.h"

#include "fonts/EmbeddedFont.h"
#include "fonts/EmbeddedFontUnit.h"
#include "fonts/GfxFont.h"
#include "graphics/GfxState.h"

DrawTextCG::DrawTextCG(GfxState* state, GfxFont* font, GString* text, UnicodeMap* map, EmbeddedFont* fonts,
    platform::graphics::Context* context, int length, unsigned page)
    : DrawTextBase(state, font, text, map, fonts, length, page), m_context(context)
{
    int kind = fontKindOf(font);
    if (kind == fontTypeResidentJapanese)
        m_embedded = false;
    SetupFontAndCG();
    m_drawingMode = state->getRender();
    if ((m_unit && m_unit->isBitMap()) || kind == fontTypeResidentJapanese)
        m_drawingMode = 0;
}

DrawTextCG::~DrawTextCG() = default;

void DrawTextCG::SetupFontAndCG()
{
    int kind = fontKindOf(m_font);
    if (kind == fontTypeTrueType && isResidentJapaneseName(m_font->getName()))
        return;
    double m11, m12, m21, m22;
    m_state->getFontTransMat(&m11, &m12, &m21, &m22);
    m_fontMatrix[0] = m11;
    m_fontMatrix[1] = m12;
    m_fontMatrix[2] = m21;
    m_fontMatrix[3] = m22;
    m_transformed = m11 < 0 || m11 != m22 || m12 != 0 || m21 != 0;
    if (m_embedded) {
        m_unit = m_fonts ? m_fonts->lookupEmbeddedFont(m_font->getTag(), m_page) : nullptr;
        if (!m_unit || m_unit->isFailed()) {
            m_unit = nullptr;
            m_fatal = true;
            return;
        }
    } else if (kind == fontTypeResidentJapanese) {
        // The substitute Japanese faces are system fonts, which the platform cannot make by name.
        m_fatal = true;
        return;
    }
    m_xOffset = 0;
    m_startX = m_state->getCurX();
    m_startY = m_state->getCurY();
    m_ready = true;
}

void DrawTextCG::Draw(int mode, int route, unsigned)
{
    if (mode > 3) {
        AccessGrifOutLine();
        if (mode == 7 || (mode & 8))
            return;
        mode -= 4;
    }
    switch (route) {
    case kRouteCode:
        drawByCode();
        break;
    case kRouteCIDUnicode:
        drawCIDByUnicode();
        break;
    case kRouteByteUnicode:
        drawByteByUnicode();
        break;
    case kRouteSeac:
        drawSeac();
        break;
    default:
        break;
    }
}

void DrawTextCG::drawByCode()
{
    unsigned short glyph = GlyphOfCode();
    if (m_font->getType() == fontTypeType1) {
        SetLeftSideBearing(glyph);
        ShowGlyph(glyph, GetXPosition(m_x, m_y), GetYPosition(m_x, m_y));
        return;
    }
    m_leftSideBearing = 0;
    ShowGlyph(glyph, GetXPositionFromTextMatrix(m_x, m_y), GetYPosition(m_x, m_y));
}

void DrawTextCG::drawCIDByUnicode()
{
    ShowGlyph(static_cast<unsigned short>(m_unicode[0]), GetXPositionFromTextMatrix(m_x, m_y), GetYPosition(m_x, m_y));
}

void DrawTextCG::drawByteByUnicode()
{
    // Without a platform font by name the glyph is 0.
    if (m_font->getType() != fontTypeType1)
        m_leftSideBearing = 0;
    ShowGlyph(0, GetXPosition(m_x, m_y), GetYPosition(m_x, m_y));
}

void DrawTextCG::drawSeac()
{
    float x = GetXPosition(m_x, m_y);
    float y = GetYPosition(m_x, m_y);
    unsigned short glyph = GlyphOfCode();
    // Base advance, accent x and y offsets, base character, accent character.
    const auto* record = static_cast<const short*>(m_unit->GetSeacTable(glyph));
    if (!record)
        return;
    const double* m = m_state->getTextMat();
    double dx = record[1], dy = record[2];
    float offsetX = float((dx * m[0] + dy * m[2]) / 1000.0);
    float offsetY = float((dx * m[1] + dy * m[3]) / 1000.0);
    ShowGlyph(static_cast<unsigned short>(m_unit->GetSeacIndex(record[3])), x, y);
    auto accent = static_cast<unsigned short>(m_unit->GetSeacIndex(record[4]));
    ShowGlyph(accent, x + offsetX, y + offsetY);
    if (m_font->getType() == fontTypeType1)
        SetLeftSideBearing(accent);
    else
        m_leftSideBearing = 0;
}

void DrawTextCG::ShowGlyph(unsigned short, float, float) {}

std::vector<DrawTextCG::PathElement> DrawTextCG::GlyphOutline() { return {}; }

void DrawTextCG::AccessGrifOutLine() { MyCGPathApplierFunc(m_state, GlyphOutline()); }

void DrawTextCG::MyCGPathApplierFunc(GfxState* state, const std::vector<PathElement>& elements)
{
    double ox = state->getCurX(), oy = state->getCurY();
    for (const PathElement& e : elements) {
        switch (e.type) {
        case PathElement::Move:
            ox = state->getCurX();
            oy = state->getCurY();
            state->moveTo(ox + e.x[0], oy - e.y[0]);
            state->setCurPos(ox + e.x[0], oy - e.y[0]);
            break;
        case PathElement::Line:
            state->lineTo(ox + e.x[0], oy - e.y[0]);
            state->setCurPos(ox + e.x[0], oy - e.y[0]);
            break;
        case PathElement::Quad:
            state->curveTo(ox + e.x[0], oy - e.y[0], ox + e.x[0], oy - e.y[0], ox + e.x[1], oy - e.y[1]);
            state->setCurPos(ox + e.x[1], oy - e.y[1]);
            break;
        case PathElement::Cubic:
            state->curveTo(ox + e.x[0], oy - e.y[0], ox + e.x[1], oy - e.y[1], ox + e.x[2], oy - e.y[2]);
            state->setCurPos(ox + e.x[2], oy - e.y[2]);
            break;
        case PathElement::Close:
            state->closePath();
            state->setCurPos(ox, oy);
            break;
        }
    }
}
