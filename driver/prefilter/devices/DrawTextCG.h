// Text drawn on the graphics-context device's context from the fonts' embedded programs: font set-up,
// the glyph and position of each route, and glyph outlines added to the interpreter's path for the
// rendering modes that clip.
//
// The platform offers no glyph painting or outlines yet, so ShowGlyph paints nothing and GlyphOutline
// gives no elements; the route choice, positions, set-up failures and outline collection are complete.
#pragma once

#include "devices/DrawTextBase.h"

#include <platform/graphics/Context.h>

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

    void SetupFontAndCG() override;
    void Draw(int mode, int route, unsigned code) override;
    int GetDrawingMode() const { return m_drawingMode; }

    // Adds the current glyph's outline to the state's path.
    void AccessGrifOutLine();
    // Adds outline elements to the state's path, offset by the state's current point at the first move,
    // with y negated; after a close the current point goes back to that origin.
    static void MyCGPathApplierFunc(GfxState* state, const std::vector<PathElement>& elements);

protected:
    // Paints one glyph at a text-space position; the platform cannot yet.
    virtual void ShowGlyph(unsigned short glyph, float x, float y);
    // The outline of the current character's glyph; empty while the platform has no outlines.
    virtual std::vector<PathElement> GlyphOutline();

private:
    void drawByCode();
    void drawCIDByUnicode();
    void drawByteByUnicode();
    void drawSeac();

    platform::graphics::Context* m_context;
};
