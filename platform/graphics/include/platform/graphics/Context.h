// A 2-D drawing context over cairo: the base of bitmap, PDF and layer contexts.
//
// User space has its origin at the bottom left of the context (or of the PDF page's media box) with y
// growing upwards; the context turns that into cairo's top-down device space once, at creation. Drawing
// state (transform, clip, fill colour, blend mode, antialiasing) nests with saveGState/restoreGState.
// A context is used by one thread at a time.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/Geometry.h>

#include <array>
#include <cstdint>
#include <vector>

struct _cairo;

namespace platform::graphics {

class ColorSpace;
class Font;
class Image;
class PdfPage;

// A glyph of a font and the user-space point its origin stands on.
struct GlyphPlacement {
    unsigned glyph = 0;
    Point origin;
};

enum class BlendMode {
    Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight, HardLight,
    Difference, Exclusion, Hue, Saturation, Color, Luminosity, Clear, Copy, SourceIn, SourceOut,
    SourceAtop, DestinationOver, DestinationIn, DestinationOut, DestinationAtop, XOR, PlusDarker, PlusLighter
};

class Context : public Object {
public:
    enum class Kind { Bitmap, Pdf, Layer };
    enum class PathMode { Fill, EvenOddFill, Stroke, FillStroke, EvenOddFillStroke };
    virtual Kind kind() const = 0;

    void setShouldAntialias(bool antialias);
    // False for a mode cairo cannot do; the mode is then left as it was.
    bool setBlendMode(BlendMode mode);
    void setFillColor(float red, float green, float blue, float alpha);
    void fillRect(Rect rect);
    // Makes the rectangle transparent (white paper for PDF pages).
    void clearRect(Rect rect);
    void setStrokeColor(float red, float green, float blue, float alpha);
    void setLineWidth(float width);
    // Dash lengths in user space, starting `phase` into the pattern; no lengths draw solid lines.
    void setLineDash(float phase, std::vector<float> lengths);

    // The current path, in user space; it is not part of the saved state, and every draw or clip of it
    // empties it.
    void beginPath();
    void moveToPoint(Point point);
    void addLineToPoint(Point point);
    void closePath();
    void addRect(Rect rect);
    void addEllipseInRect(Rect rect);
    void drawPath(PathMode mode);
    void fillPath(bool evenOdd = false) { drawPath(evenOdd ? PathMode::EvenOddFill : PathMode::Fill); }
    void strokePath() { drawPath(PathMode::Stroke); }
    // Narrows the clip (part of the saved state) to the rectangle or to the current path.
    void clipToRect(Rect rect);
    void clipToPath(bool evenOdd = false);

    void translateCTM(float x, float y);
    void scaleCTM(float x, float y);
    void rotateCTM(float radians);
    void concatCTM(const AffineTransform& transform);
    // The user-to-device transform, the device being top-down in pixels or points.
    AffineTransform ctm() const;
    // The state saved: transform, clip, fill and stroke colours, line width and dashes, blend mode.
    void saveGState();
    // An unmatched restore is ignored.
    void restoreGState();

    // Draws the page's content in its own user space (as the page's boxes give it, unrotated), clipped
    // to its crop box. False when the page cannot be rendered.
    bool drawPdfPage(const PdfPage& page);
    // Lets go of the glyph images of fonts nothing draws with any more. The renderer keeps the last few
    // hundred such fonts with their glyphs in case they come back; each document has fonts of its own,
    // so a page drawn from a copy of a document leaves fonts no other page uses, and the glyphs of large
    // text at print resolution take tens of megabytes each. Safe beside drawing on other threads.
    static void releaseUnusedFonts();
    // Adds the glyph's outline to the current path, its em square mapped to user space by `emToUser` (its
    // translation ignored) from the origin.
    void addGlyphToPath(const Font& font, unsigned glyph, const AffineTransform& emToUser, Point origin);
    // Fills the glyphs' outlines in the fill colour, by the nonzero rule, each glyph's em square mapped
    // to user space by `emToUser` (its translation ignored) from its origin. A PDF context writes the
    // font's glyphs once, as a font of the document, and shows them by their codes wherever they stand;
    // other contexts fill the outlines. False, with nothing drawn, for a transform without area.
    bool fillGlyphs(const Font& font, const AffineTransform& emToUser, const std::vector<GlyphPlacement>& glyphs);
    // Draws the image scaled into the rectangle, its first row at the top of the rectangle. An image
    // whose colour space has a profile other than the context's is matched to the context's first.
    bool drawImage(Rect rect, const Image& image);

    _cairo* cairo() const { return m_cr; }

protected:
    Context() = default;
    ~Context() override;
    // Takes over `cr` and sets the user space up for a device `height` units high.
    void adopt(_cairo* cr, double height);
    void resetUserSpace(double originX, double originY, double height);
    // Restores every state the caller saved and left unrestored.
    void unwindGStates();
    // Bitmap contexts with a layout of their own bring their pixels in and out around each drawing.
    virtual void willDraw() {}
    virtual void didDraw() {}
    // The space images are matched to; null where they are drawn as their values stand.
    virtual const ColorSpace* drawingColorSpace() const { return nullptr; }

    friend class Layer;

private:
    _cairo* m_cr = nullptr;
    int m_saveDepth = 0;
    double m_fill[4] = {0, 0, 0, 1};
    double m_stroke[4] = {0, 0, 0, 1};
    // Fill and stroke colours are drawing state too: saved and restored with cairo's.
    std::vector<std::array<double, 8>> m_savedColours;
};

} // namespace platform::graphics
