// Text drawn on the graphics-context device's context from the fonts' embedded programs: font set-up,
// the glyph and position of each route, and glyph outlines added to the interpreter's path for the
// rendering modes that clip.
//
// Glyphs come from the embedded programs' platform fonts (FreeType outlines in em units), placed by the
// state's font matrix at each route's position and filled, stroked or both in the device's colours.
// Filled glyphs are shown through the platform's text drawing, which writes each glyph of a program
// once into the new document however often it stands on its pages; stroked ones are drawn as paths.
#pragma once

#include "devices/DrawTextBase.h"

#include <platform/graphics/Context.h>
#include <platform/graphics/Geometry.h>

#include <vector>

class DrawTextCG : public DrawTextBase {
public:
    // One element of a glyph outline, as the platform gives path elements.
    struct PathElement {
        enum Type { Move, Line, Quad, Cubic, Close } type;
        double x[3] = {}, y[3] = {};
    };

    DrawTextCG(GfxState* state, GfxFont* font, GString* text, UnicodeMap* map, EmbeddedFont* fonts,
        platform::graphics::Context* context, int length, unsigned page);
    ~DrawTextCG() override;

    // The colours and line width the glyphs are painted with (the device's current ones).
    void SetPaint(const double fill[3], double fillAlpha, const double stroke[3], double strokeAlpha, double lineWidth);

    // Paints the glyphs shown since the last flush; the device calls it at the end of a string.
    void FlushGlyphs();

    void SetupFontAndCG() override;
    void Draw(int mode, int route, unsigned code) override;
    int GetDrawingMode() const { return m_drawingMode; }

    // Adds the current glyph's outline to the state's path.
    void AccessGrifOutLine();
    // Adds outline elements to the state's path, offset by the state's current point at the first move,
    // with y negated; after a close the current point goes back to that origin.
    static void MyCGPathApplierFunc(GfxState* state, const std::vector<PathElement>& elements);

protected:
    // Paints one glyph of the unit's platform font at a user-space position, in the current mode.
    virtual void ShowGlyph(unsigned short glyph, float x, float y);
    // The outline of the current character's glyph, relative to the string's start (to the current point
    // for the modes that advance it), y negated as MyCGPathApplierFunc takes it; empty without a font.
    virtual std::vector<PathElement> GlyphOutline();

private:
    // Em units to user space, as a 2 x 3 matrix.
    void glyphMatrix(double* m) const;
    // The glyph of the current character, found through its Unicode value when its code names none.
    unsigned short glyphOfCharacter() const;
    void drawByCode();
    // A code whose glyph the embedded program does not have fails the page rather than vanish.
    bool isMissing(unsigned short glyph) const;
    void drawByteByUnicode();
    void drawSeac();

    platform::graphics::Context* m_context;
    int m_paintMode = 0;
    // Stroked glyphs gather into the context's path; filled ones into placements of one font and matrix.
    bool m_pendingGlyphs = false;
    std::vector<platform::graphics::GlyphPlacement> m_placements;
    platform::graphics::Font* m_placementFont = nullptr;
    platform::graphics::AffineTransform m_placementMatrix;
    int m_requestedMode = 0;
    double m_fill[4] = {0, 0, 0, 1};
    double m_stroke[4] = {0, 0, 0, 1};
    double m_lineWidth = 1;
};
