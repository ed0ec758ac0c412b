// Font set-up, glyph routes and outlines of text drawn on a graphics context.
#include "devices/DrawTextCG.h"

#include "fonts/EmbeddedFont.h"
#include "fonts/EmbeddedFontUnit.h"
#include "fonts/GfxFont.h"
#include "graphics/GfxState.h"

#include <platform/graphics/Font.h>

#include <algorithm>

// Draws a string's glyphs on a graphics context from the font's embedded program. The constructor
// looks up the font unit and records the start point; after that each Draw finds a glyph for its
// route, places it and hands it to ShowGlyph. ShowGlyph paints nothing itself: filled glyphs
// collect as placements and stroked ones in the context's path until FlushGlyphs paints them.
// Modes above 3 also add the glyph's outline to the interpreter's path. Glyphs that cannot be
// found set m_fatal, which the caller has to read.
DrawTextCG::DrawTextCG(GfxState* state, GfxFont* font, GString* text, UnicodeMap* map, EmbeddedFont* fonts,
    platform::graphics::Context* context, int length, unsigned page)
    : DrawTextBase(state, font, text, map, fonts, length, page), m_context(context)
{
    int kind = fontKindOf(font);
    // Has to come before SetupFontAndCG, which would otherwise look for an embedded unit instead
    // of taking the branch for the resident Japanese faces.
    if (kind == fontTypeResidentJapanese)
        m_embedded = false;
    // A virtual call made in a constructor runs this class's version, even when a further derived
    // class overrides it.
    SetupFontAndCG();
    m_drawingMode = state->getRender();
    if ((m_unit && m_unit->isBitMap()) || kind == fontTypeResidentJapanese)
        m_drawingMode = 0;
}

// Glyphs still waiting are painted here, so the context and the fonts' unit must outlive this
// object.
DrawTextCG::~DrawTextCG() { FlushGlyphs(); }

void DrawTextCG::SetupFontAndCG()
{
    int kind = fontKindOf(m_font);
    // fontKindOf reports the resident kind only for CID TrueType fonts, so this catches simple
    // TrueType fonts with those names. They leave with neither m_ready nor m_fatal set here.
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
        // A failed unit is dropped to null, so that later tests of m_unit treat it as no font at
        // all.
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
    // The start point is read once, so every position in the string counts from the current point
    // at construction, even if the state's point moves later.
    m_xOffset = 0;
    m_startX = m_state->getCurX();
    m_startY = m_state->getCurY();
    m_ready = true;
}

// The values are only stored. FlushGlyphs reads them when it paints, so a change made before a
// flush also recolours the glyphs already waiting.
void DrawTextCG::SetPaint(const double fill[3], double fillAlpha, const double stroke[3], double strokeAlpha,
    double lineWidth)
{
    for (int i = 0; i < 3; ++i) {
        m_fill[i] = fill[i];
        m_stroke[i] = stroke[i];
    }
    m_fill[3] = fillAlpha;
    m_stroke[3] = strokeAlpha;
    m_lineWidth = lineWidth;
}

void DrawTextCG::Draw(int mode, int route, unsigned)
{
    m_requestedMode = mode;
    // Modes 4 to 7 are modes 0 to 3 plus an outline for the path. Mode 6 adds the outline and then
    // paints as mode 2, fill and stroke; mode 7, like any mode with bit 8 set, only collects the
    // outline and returns.
    m_paintMode = mode > 3 ? mode - 4 : mode;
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

bool DrawTextCG::isMissing(unsigned short glyph) const
{
    platform::graphics::Font* font = m_unit ? m_unit->getPlatformFont() : nullptr;
    // No platform font does not count as a missing glyph; ShowGlyph then simply paints nothing.
    if (!font)
        return false;
    if (glyph >= font->glyphCount())
        return true;
    // A CID glyph is found by its code alone: glyph 0 there means the code was not found. A simple
    // font's code that names no glyph of its program draws the program's .notdef, as every reader of
    // the document draws it.
    return glyph == 0 && m_code != 0 && m_font->isCIDFont();
}

unsigned short DrawTextCG::glyphOfCharacter() const
{
    unsigned short glyph = GlyphOfCode();
    platform::graphics::Font* font = m_unit ? m_unit->getPlatformFont() : nullptr;
    // A simple font's code whose name the program spells otherwise (a name of the same character) is
    // found through the character, as readers of the document find it.
    if (glyph == 0 && font && !m_font->isCIDFont() && m_unicodeCount > 0)
        glyph = static_cast<unsigned short>(std::min<unsigned>(font->glyphForUnicode(m_unicode[0]), 0xFFFF));
    return glyph;
}

void DrawTextCG::drawByCode()
{
    unsigned short glyph = glyphOfCharacter();
    if (isMissing(glyph)) {
        m_fatal = true;
        return;
    }
    if (m_font->getType() == fontTypeType1) {
        // The bearing must be set first, because GetXPosition adds it. Other font types clear it
        // and use the position that leaves it out.
        SetLeftSideBearing(glyph);
        ShowGlyph(glyph, GetXPosition(m_x, m_y), GetYPosition(m_x, m_y));
        return;
    }
    m_leftSideBearing = 0;
    ShowGlyph(glyph, GetXPositionFromTextMatrix(m_x, m_y), GetYPosition(m_x, m_y));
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
    // MakeFontData picks this route only when m_unit is set. Any other caller of Draw has to keep
    // to that, since the unit is used here without a test.
    unsigned short glyph = GlyphOfCode();
    // Base advance, accent x and y offsets, base character, accent character.
    const auto* record = static_cast<const short*>(m_unit->GetSeacTable(glyph));
    if (!record)
        return;
    auto base = static_cast<unsigned short>(m_unit->GetSeacIndex(record[3]));
    auto accent = static_cast<unsigned short>(m_unit->GetSeacIndex(record[4]));
    // Both parts are checked before either is shown, so a composite with one part missing fails
    // whole instead of drawing a bare letter.
    if (base == 0 || accent == 0) {
        m_fatal = true;
        return;
    }
    // The offset is in thousandths of the em, so it grows with the font size and the horizontal
    // scaling as the glyphs do.
    double m[6];
    glyphMatrix(m);
    double dx = record[1], dy = record[2];
    // With m[0] = 12, m[2] = 0 and dx = 250 the accent moves 3 units. The rise in m[4] and m[5] is
    // left out because ShowGlyph adds it to each glyph.
    float offsetX = float((dx * m[0] + dy * m[2]) / 1000.0);
    float offsetY = float((dx * m[1] + dy * m[3]) / 1000.0);
    ShowGlyph(base, x, y);
    ShowGlyph(accent, x + offsetX, y + offsetY);
    if (m_font->getType() == fontTypeType1)
        SetLeftSideBearing(accent);
    else
        m_leftSideBearing = 0;
}

void DrawTextCG::glyphMatrix(double* m) const
{
    // Em units to user space: the font size and horizontal scaling, then the text matrix; the rise
    // lifts the glyph along the text's y axis.
    const double* tm = m_state->getTextMat();
    const double size = m_state->getFontSize(), scale = m_state->getHorizScaling(), rise = m_state->getRise();
    // Horizontal scaling touches only the x column: size 12 and scale 0.5 under an identity text
    // matrix give 6 0 0 12, and a rise of 3 puts 3 in m[5].
    m[0] = tm[0] * size * scale;
    m[1] = tm[1] * size * scale;
    m[2] = tm[2] * size;
    m[3] = tm[3] * size;
    m[4] = tm[2] * rise;
    m[5] = tm[3] * rise;
}

void DrawTextCG::ShowGlyph(unsigned short glyph, float x, float y)
{
    platform::graphics::Font* font = m_unit ? m_unit->getPlatformFont() : nullptr;
    if (!font || !m_context || m_paintMode == 3)
        return;
    double m[6];
    glyphMatrix(m);
    // The translation stays zero and the position goes into the origin, so glyphs of one size and
    // direction share an equal matrix and can be batched.
    const platform::graphics::AffineTransform matrix{float(m[0]), float(m[1]), float(m[2]), float(m[3]), 0, 0};
    const platform::graphics::Point origin{float(x + m[4]), float(y + m[5])};
    if (m_paintMode == 0) {
        // fillGlyphs takes one font and one matrix for the whole batch, so a change of either
        // paints the waiting glyphs first.
        if (!m_placements.empty() && (font != m_placementFont || !(matrix == m_placementMatrix)))
            FlushGlyphs();
        m_placementFont = font;
        m_placementMatrix = matrix;
        m_placements.push_back({glyph, origin});
        return;
    }
    // The glyphs of one string gather into one path, painted once by FlushGlyphs.
    if (!m_pendingGlyphs)
        m_context->beginPath();
    m_context->addGlyphToPath(*font, glyph, matrix, origin);
    m_pendingGlyphs = true;
}

void DrawTextCG::FlushGlyphs()
{
    if (!m_context)
        return;
    // Emptying the list here and clearing the flag below make a repeated call paint nothing, so
    // the destructor can flush again after the device has.
    if (!m_placements.empty()) {
        m_context->setFillColor(float(m_fill[0]), float(m_fill[1]), float(m_fill[2]), float(m_fill[3]));
        m_context->fillGlyphs(*m_placementFont, m_placementMatrix, m_placements);
        m_placements.clear();
    }
    if (!m_pendingGlyphs)
        return;
    m_pendingGlyphs = false;
    m_context->setFillColor(float(m_fill[0]), float(m_fill[1]), float(m_fill[2]), float(m_fill[3]));
    m_context->setStrokeColor(float(m_stroke[0]), float(m_stroke[1]), float(m_stroke[2]), float(m_stroke[3]));
    m_context->setLineWidth(float(m_lineWidth));
    // The paint mode is the one set by the latest Draw, and it applies to the whole gathered path.
    m_context->drawPath(m_paintMode == 2 ? platform::graphics::Context::PathMode::FillStroke
                                         : platform::graphics::Context::PathMode::Stroke);
}

std::vector<DrawTextCG::PathElement> DrawTextCG::GlyphOutline()
{
    platform::graphics::Font* font = m_unit ? m_unit->getPlatformFont() : nullptr;
    if (!font)
        return {};
    const unsigned short glyph = glyphOfCharacter();
    // The modes that only collect outlines move the current point themselves.
    double offX = 0, offY = 0;
    // Subtracting the start leaves the displacement within the string, because MyCGPathApplierFunc
    // adds the state's current point itself. With bit 8 set the offset stays zero and that current
    // point alone places the glyph.
    if (!(m_requestedMode & 8)) {
        offX = GetXPositionFromTextMatrix(m_x, m_y) - m_startX;
        offY = GetYPosition(m_x, m_y) - m_startY;
    }
    double m[6];
    glyphMatrix(m);
    std::vector<PathElement> elements;
    for (const auto& e : font->glyphOutline(glyph)) {
        PathElement out {};
        int points = 0;
        switch (e.kind) {
        case platform::graphics::GlyphPathElement::Kind::MoveTo:
            out.type = PathElement::Move, points = 1;
            break;
        case platform::graphics::GlyphPathElement::Kind::LineTo:
            out.type = PathElement::Line, points = 1;
            break;
        case platform::graphics::GlyphPathElement::Kind::QuadTo:
            out.type = PathElement::Quad, points = 2;
            break;
        case platform::graphics::GlyphPathElement::Kind::CurveTo:
            out.type = PathElement::Cubic, points = 3;
            break;
        case platform::graphics::GlyphPathElement::Kind::Close:
            out.type = PathElement::Close;
            break;
        }
        for (int i = 0; i < points; ++i) {
            out.x[i] = offX + m[0] * e.points[i].x + m[2] * e.points[i].y + m[4];
            // The applier subtracts y, which undoes this negation: a height of 5 is stored as -5
            // and lands at oy + 5.
            out.y[i] = -(offY + m[1] * e.points[i].x + m[3] * e.points[i].y + m[5]);
        }
        elements.push_back(out);
    }
    return elements;
}

void DrawTextCG::AccessGrifOutLine() { MyCGPathApplierFunc(m_state, GlyphOutline()); }

void DrawTextCG::MyCGPathApplierFunc(GfxState* state, const std::vector<PathElement>& elements)
{
    double ox = state->getCurX(), oy = state->getCurY();
    for (const PathElement& e : elements) {
        switch (e.type) {
        case PathElement::Move:
            // The origin is read again at each contour, which works because Close puts the current
            // point back. From an origin of 100, a move of 10 goes to 110; after the close, a move
            // of 20 goes to 120 and not 130.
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
