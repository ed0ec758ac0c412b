// The interpreter's text operators: text state and position, the string-showing operators and the three
// ways a string reaches the device (Type 3 glyph procedures, one call per character, one call per
// string). Fonts come from the resource levels, or from a lookup installed in their place.
#include "interpreter/Gfx.h"

#include "devices/PDFOut.h"
#include "fonts/GfxFont.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxState.h"
#include "pdf/Array.h"
#include "pdf/GString.h"
#include "pdf/GfxResources.h"
#include "pdf/PDFStream.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

// The state keeps two positions: the start of the line in text space, unscaled, from which the
// next line move counts, and the current point, which is that position put through the text
// matrix. With a matrix of [2 0 0 2 100 50] and lx = 10, ly = 0, the point is (120, 50). A new
// text matrix must be set before this is called.
void Gfx::moveTextPos(double lx, double ly)
{
    const double* tm = m_state->getTextMat();
    m_state->textSetPos(lx, ly);
    m_state->setCurPos(tm[0] * lx + tm[2] * ly + tm[4], tm[1] * lx + tm[3] * ly + tm[5]);
}

void Gfx::opBeginText(Object*, int)
{
    m_state->setTextMat(1, 0, 0, 1, 0, 0);
    moveTextPos(0, 0);
    m_out->updateTextMat(m_state);
    m_out->updateTextPos(m_state);
    // The flag puts off the work: the next doShowText sends the font once, however many operators
    // have changed the font, the scaling or the matrix since.
    m_fontChanged = 1;
}

void Gfx::opEndText(Object*, int) {}

void Gfx::opSetCharSpacing(Object args[], int)
{
    m_state->setCharSpace(args[0].getNum());
    m_out->updateCharSpace(m_state);
}

void Gfx::opSetWordSpacing(Object args[], int)
{
    m_state->setWordSpace(args[0].getNum());
    m_out->updateWordSpace(m_state);
}

void Gfx::opSetTextRise(Object args[], int)
{
    m_state->setRise(args[0].getNum());
    m_out->updateRise(m_state);
}

void Gfx::opSetHorizScaling(Object args[], int)
{
    // The operand is a percentage, so 80 is kept as 0.8.
    m_state->setHorizScaling(args[0].getNum() * 0.01);
    m_out->updateHorizScaling(m_state);
    m_fontChanged = 1;
}

void Gfx::opSetTextLeading(Object args[], int) { m_state->setLeading(args[0].getNum()); }

void Gfx::opSetFont(Object args[], int)
{
    // An installed lookup takes the place of the resource lookup altogether; there is no second
    // try in the resources when it finds nothing.
    GfxFont* font = m_fontLookup ? m_fontLookup(m_res, args[0].getName(), m_fontLookupData)
                                 : m_res->LookupFont(args[0].getName());
    // An unknown font name is not an error here: the earlier font and size stay in effect, and the
    // show operators throw only if there is no font at all.
    if (!font)
        return;
    m_state->setFont(font, args[1].getNum());
    m_fontChanged = 1;
}

void Gfx::opSetTextRender(Object args[], int)
{
    m_state->setRender(args[0].getInt());
    m_out->updateRender(m_state);
}

void Gfx::opTextMove(Object args[], int)
{
    moveTextPos(m_state->getLineX() + args[0].getNum(), m_state->getLineY() + args[1].getNum());
    m_out->updateTextPos(m_state);
}

void Gfx::opTextMoveSet(Object args[], int)
{
    // The leading is the move downwards, hence the sign: operands 0 and -14 set a leading of 14,
    // and each following opTextNextLine then moves by -14 as well.
    m_state->setLeading(-args[1].getNum());
    moveTextPos(m_state->getLineX() + args[0].getNum(), m_state->getLineY() + args[1].getNum());
    m_out->updateTextPos(m_state);
}

void Gfx::opSetTextMatrix(Object args[], int)
{
    m_state->setTextMat(args[0].getNum(), args[1].getNum(), args[2].getNum(), args[3].getNum(), args[4].getNum(),
        args[5].getNum());
    moveTextPos(0, 0);
    m_out->updateTextMat(m_state);
    m_out->updateTextPos(m_state);
    m_fontChanged = 1;
}

void Gfx::opTextNextLine(Object*, int)
{
    moveTextPos(m_state->getLineX(), m_state->getLineY() - m_state->getLeading());
    m_out->updateTextPos(m_state);
}

void Gfx::opShowText(Object args[], int)
{
    if (!m_state->getFont())
        ThrowPrefilterError(-24, "Gfx:No font in show.");
    doShowText(args[0].getString());
}

void Gfx::opMoveShowText(Object args[], int)
{
    if (!m_state->getFont())
        ThrowPrefilterError(-24, "Gfx:No font in move/show.");
    // The move comes before the string is shown and uses the leading in effect, as if the
    // next-line operator had been given on its own.
    opTextNextLine(nullptr, 0);
    doShowText(args[0].getString());
}

void Gfx::opMoveSetShowText(Object args[], int)
{
    if (!m_state->getFont())
        ThrowPrefilterError(-24, "Gfx:No font in move/set/show.");
    // Word spacing is the first operand and character spacing the second. Both stay set for later
    // strings.
    m_state->setWordSpace(args[0].getNum());
    m_state->setCharSpace(args[1].getNum());
    moveTextPos(m_state->getLineX(), m_state->getLineY() - m_state->getLeading());
    m_out->updateWordSpace(m_state);
    m_out->updateCharSpace(m_state);
    m_out->updateTextPos(m_state);
    doShowText(args[2].getString());
}

void Gfx::opShowSpaceText(Object args[], int)
{
    GfxFont* font = m_state->getFont();
    if (!font)
        ThrowPrefilterError(-24, "Gfx:No font in show/space.");
    int wMode = font->getWMode();
    Array* a = args[0].getArray();
    for (int i = 0; i < a->getLength(); ++i) {
        ScopedObject element;
        a->get(i, element.get());
        if (element->isNum()) {
            // The numbers are thousandths of the font size, and positive ones move back: 120 at
            // size 10 shifts by -1.2. The writing mode decides whether that runs along x or y.
            double shift = -element->getNum() * 0.001 * m_state->getFontSize();
            if (wMode)
                m_state->textShift(0, shift);
            else
                m_state->textShift(shift, 0);
            m_out->updateTextShift(m_state, element->getNum());
        } else if (element->isString()) {
            doShowText(element->getString());
        } else {
            // Elements before the bad one have already been shown or applied by the time this
            // throws.
            ThrowPrefilterError(-25, "Gfx:Element of show/space array must be number or string.");
        }
    }
}

void Gfx::opSetCharWidth(Object args[], int) { m_out->type3D0(m_state, args[0].getNum(), args[1].getNum()); }

void Gfx::opSetCacheDevice(Object args[], int)
{
    m_out->type3D1(m_state, args[0].getNum(), args[1].getNum(), args[2].getNum(), args[3].getNum(), args[4].getNum(),
        args[5].getNum());
}

namespace {

// One decoded character: n is the number of bytes it takes, and the first uLen entries of u are
// its Unicode values. The advance dx, dy and the origin offset ox, oy are for a font size of 1, so
// the users multiply them by the size.
struct TextChar {
    int n;
    unsigned code;
    unsigned u[GfxFont::maxUnicodes];
    int uLen;
    double dx, dy, ox, oy;
};

// The next character, or false at the end; a font that consumes nothing still moves one byte on.
bool nextChar(GfxFont* font, const char*& p, int& left, TextChar* c)
{
    if (left <= 0)
        return false;
    c->uLen = 0;
    c->dx = c->dy = c->ox = c->oy = 0;
    // The callers step p and left on by c.n only after using the character, because isWordSpace
    // still has to look at the byte at p.
    c->n = font->getNextChar(p, left, &c->code, c->u, GfxFont::maxUnicodes, &c->uLen, &c->dx, &c->dy, &c->ox,
        &c->oy);
    // The count is kept between 1 and what is left: 0 becomes 1, and 2 with a single byte left
    // becomes 1. That makes the callers' loops end and keeps them inside the string.
    if (c->n < 1 || c->n > left)
        c->n = c->n < 1 ? 1 : left;
    if (c->uLen < 0 || c->uLen > GfxFont::maxUnicodes)
        c->uLen = 0;
    return true;
}

// Word spacing applies to the single-byte code 32 only; a space byte inside a longer code does not
// count.
bool isWordSpace(const char* p, const TextChar& c) { return c.n == 1 && *p == ' '; }

} // namespace

void Gfx::doShowText(GString* s)
{
    // The font goes out before anything else of the string, since the device needs it for
    // beginString and for the drawing calls.
    if (m_fontChanged) {
        m_out->updateFont(m_state);
        m_fontChanged = 0;
    }
    GfxFont* font = m_state->getFont();
    bool drawChars = m_out->useDrawChar();
    if (drawChars)
        m_out->beginString(m_state, s);
    int status = 0;
    // Hidden text takes the whole-string way on every device, because doWholeString can advance
    // the position without drawing.
    if (contentHidden())
        doWholeString(s);
    else if (font->getType() == fontType3 && m_out->interpretType3Chars())
        doType3Chars(s);
    else if (drawChars)
        doDrawChars(s);
    else
        status = doWholeString(s);
    if (drawChars)
        m_out->endString(m_state);
    // A fatal status is only recorded here, so endString has been sent and the text position is up
    // to date.
    if (status == PDFOut::kFatalTextError)
        m_fatalError = true;
}

void Gfx::doType3Chars(GString* s)
{
    GfxFont* font = m_state->getFont();
    const double* tm = m_state->getTextMat();
    const double* ctm = m_state->getCTM();
    // These four are the linear part of the text matrix times the CTM. The font matrix and size
    // come on top below: with an entry of 0.001, size 12, no scaling, an identity text matrix and
    // a CTM scale of 2, g0 is 0.024, so a glyph 1000 units wide covers 24 device units.
    double m0 = tm[0] * ctm[0] + tm[1] * ctm[2], m1 = tm[0] * ctm[1] + tm[1] * ctm[3];
    double m2 = tm[2] * ctm[0] + tm[3] * ctm[2], m3 = tm[2] * ctm[1] + tm[3] * ctm[3];
    const double* fm = font->getFontMatrix();
    double size = m_state->getFontSize(), scaling = m_state->getHorizScaling();
    double g0 = (fm[0] * m0 + fm[1] * m2) * size * scaling, g1 = (fm[0] * m1 + fm[1] * m3) * size;
    double g2 = (fm[2] * m0 + fm[3] * m2) * size * scaling, g3 = (fm[2] * m1 + fm[3] * m3) * size;
    // The rise runs along the y axis of the text matrix, so it follows rotated text. It is added
    // only to the place of drawing, not to the text position.
    double riseX = tm[2] * m_state->getRise(), riseY = tm[3] * m_state->getRise();
    // A glyph procedure may contain text operators of its own, which would move the line start; it
    // is put back after each glyph.
    double lineX = m_state->getLineX(), lineY = m_state->getLineY();

    const char* p = s->getCString();
    int left = s->getLength();
    TextChar c;
    while (nextChar(font, p, left, &c)) {
        double dx = c.dx * size + m_state->getCharSpace();
        if (isWordSpace(p, c))
            dx += m_state->getWordSpace();
        dx *= scaling;
        double dy = c.dy * size;
        const double* t = m_state->getTextMat();
        double tdx = t[0] * dx + t[2] * dy, tdy = t[1] * dx + t[3] * dy;
        double x, y;
        double textX = m_state->getCurX(), textY = m_state->getCurY();
        // The glyph's device position has to be worked out while the outer CTM is still in place,
        // since setCTM replaces it just below.
        m_state->transform(textX + riseX, textY + riseY, &x, &y);
        saveState();
        m_state->setCTM(g0, g1, g2, g3, x, y);
        // A true result means that the device needs no glyph procedure, for instance because it
        // holds the glyph already. Then nothing is run and no endType3Char is sent.
        if (!m_out->beginType3Char(m_state, c.code, c.u, c.uLen)) {
            ScopedObject proc;
            font->getCharProc(c.code, proc.get());
            Dict* resDict = font->getResources();
            // Only a font with resources of its own adds a level, and the pop below tests the same
            // pointer so that the levels stay balanced.
            if (resDict)
                pushResources(resDict);
            if (!proc->isStream())
                ThrowPrefilterError(-25, "Gfx:Missing or bad Type3 CharProc entry.");
            // A glyph that shows its own font stops at the nesting bound.
            runNested(proc->getStream());
            m_out->endType3Char(m_state);
            if (resDict)
                popResources();
        }
        restoreState();
        // The glyph's own path must not move the text: the restore carried its current point back.
        m_state->setCurPos(textX + tdx, textY + tdy);
        m_state->getPath()->moveTo(m_state->getCurX(), m_state->getCurY());
        m_state->textSetPos(lineX, lineY);
        p += c.n;
        left -= c.n;
    }
}

void Gfx::doDrawChars(GString* s)
{
    GfxFont* font = m_state->getFont();
    int wMode = font->getWMode();
    const double* tm = m_state->getTextMat();
    double size = m_state->getFontSize();
    double riseX = tm[2] * m_state->getRise(), riseY = tm[3] * m_state->getRise();
    const char* p = s->getCString();
    int left = s->getLength();
    TextChar c;
    while (nextChar(font, p, left, &c)) {
        double spacing = m_state->getCharSpace() + (isWordSpace(p, c) ? m_state->getWordSpace() : 0);
        double dx, dy;
        if (wMode) {
            dx = c.dx * size;
            dy = c.dy * size + spacing;
        } else {
            // Horizontal scaling covers the advance and the spacing together: an advance of 0.5 at
            // size 10 with a spacing of 1 and a scaling of 0.8 gives 6 * 0.8 = 4.8. In vertical
            // mode the spacing goes to y and is not scaled.
            dx = (c.dx * size + spacing) * m_state->getHorizScaling();
            dy = c.dy * size;
        }
        double tdx = tm[0] * dx + tm[2] * dy, tdy = tm[1] * dx + tm[3] * dy;
        double ox = c.ox * size, oy = c.oy * size;
        // The advance and the origin offset are displacements, so they go through the linear part
        // of the text matrix without its translation.
        double tox = tm[0] * ox + tm[2] * oy, toy = tm[1] * ox + tm[3] * oy;
        m_out->drawChar(m_state, m_state->getCurX() + riseX, m_state->getCurY() + riseY, tdx, tdy, tox, toy, c.code,
            c.u, c.uLen);
        // The shift follows the drawing, because drawChar takes the position where the character
        // starts.
        m_state->shift(tdx, tdy);
        p += c.n;
        left -= c.n;
    }
}

// Measures the whole string first, draws it in a single call and then advances once by the total.
// It returns the device's status, or 0 if nothing was drawn.
int Gfx::doWholeString(GString* s)
{
    GfxFont* font = m_state->getFont();
    int wMode = font->getWMode();
    double sumX = 0, sumY = 0;
    int chars = 0, spaces = 0;
    const char* p = s->getCString();
    int left = s->getLength();
    TextChar c;
    while (nextChar(font, p, left, &c)) {
        sumX += c.dx;
        sumY += c.dy;
        ++chars;
        if (isWordSpace(p, c))
            ++spaces;
        p += c.n;
        left -= c.n;
    }
    double size = m_state->getFontSize();
    // Each character counts for the character spacing and each space for the word spacing as well.
    // Three characters, one of them a space, with spacings of 0.5 and 2 add 3.5.
    double spacing = chars * m_state->getCharSpace() + spaces * m_state->getWordSpace();
    double dx, dy;
    if (wMode) {
        dx = sumX * size;
        dy = sumY * size + spacing;
    } else {
        dx = (sumX * size + spacing) * m_state->getHorizScaling();
        dy = sumY * size;
    }
    const double* tm = m_state->getTextMat();
    double tdx = tm[0] * dx + tm[2] * dy, tdy = tm[1] * dx + tm[3] * dy;

    int status = 0;
    int render = m_state->getRender();
    GfxPattern* pattern = m_state->getFillPattern();
    // Only modes 0 and 2 are painted through a pattern here; the other modes, and patterns of
    // another type, go to the device as ordinary text.
    bool patternText = (render == 0 || render == 2) && pattern && (pattern->getType() == 1 || pattern->getType() == 2);
    if (render < 0 || render > 7 || contentHidden()) {
        // Nothing is drawn; the position still advances.
    } else if (!patternText) {
        status = m_out->drawString(m_state, s);
    } else {
        double curX = m_state->getCurX();
        saveState();
        // The mode becomes 8 or 10, outside the operator's range of 0 to 7, for this one call. It
        // has to come before the pattern painting, which counts on the device holding the glyphs
        // as its clip.
        m_state->setRender(render + 8);
        status = m_out->drawString(m_state, s);
        if (pattern->getType() == 1)
            doTilingPatternFill(static_cast<GfxTilingPattern*>(m_state->getFillPattern()), 0);
        else
            doShadingPatternFill(static_cast<GfxShadingPattern*>(m_state->getFillPattern()), 0);
        m_state->clearPath();
        restoreState();
        m_state->setCurPos(curX, m_state->getCurY());
        // Mode 2 fills and then strokes. The pattern has done the fill, so the outline is drawn
        // after it, on top, as mode 1, and the mode is put back for the strings that follow.
        if (render == 2) {
            m_state->setRender(1);
            status = m_out->drawString(m_state, s);
            m_state->setRender(2);
        }
    }
    // The position advances in every case, drawn or hidden, so that later text stays in its place.
    m_state->shift(tdx, tdy);
    return status;
}
