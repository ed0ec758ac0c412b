// Drawing for views and images: a graphics context over a bitmap representation, the current context
// of the main thread, and paths.
//
// A view draws into the current context in its drawRect(); View::cacheDisplay() makes a context over a
// representation current and draws the view and its subviews into it, so tests read the pixels. User
// space has its origin at the lower left, y up, in points (a representation with more pixels than
// points scales). saveGraphicsState()/restoreGraphicsState() keep the current context and its
// drawing state (fill, stroke, transform, clip) on one stack; states nest. Main thread only.
#pragma once

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Color.h>
#include <platform/ui/Font.h>
#include <platform/ui/Geometry.h>

#include <platform/graphics/Geometry.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::graphics {
class Context;
} // namespace platform::graphics

namespace platform::ui {

using AffineTransform = graphics::AffineTransform;

class GraphicsContext {
public:
    // A context drawing into the representation (which it keeps alive).
    static std::shared_ptr<GraphicsContext> withBitmapImageRep(std::shared_ptr<BitmapImageRep> representation);

    // The current context; nullptr outside any drawing.
    static GraphicsContext* current();
    static void setCurrent(std::shared_ptr<GraphicsContext> context);
    // Pushes the current context and its drawing state; the restore brings both back. An unmatched
    // restore does nothing.
    static void saveGraphicsState();
    static void restoreGraphicsState();

    graphics::Context& graphicsContext() const;
    const std::shared_ptr<BitmapImageRep>& representation() const { return m_representation; }

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    // Applies the transform after the current one (user space first through `transform`).
    void concat(const AffineTransform& transform);
    void translate(double x, double y);
    void scale(double x, double y);
    void fillRect(Rect rect);
    void clipToRect(Rect rect);
    // The representation scaled into the rectangle over what is there (source over), `fraction`
    // scaling its opacity; false when it cannot be drawn.
    bool drawRepresentation(const BitmapImageRep& representation, Rect rect, double fraction = 1);
    // The text in the font and colour, from the top of the rectangle down, wrapped at words to its width
    // (a width of 0 does not wrap), each line placed by the alignment and clipped to the rectangle.
    void drawText(std::string_view text, Rect rect, const Font& font, const Color& color,
        TextAlignment alignment = TextAlignment::Left);
    // Every text drawText() drew into this context, in order; empty texts are not kept.
    const std::vector<std::string>& drawnTexts() const { return m_drawnTexts; }

private:
    GraphicsContext() = default;
    std::shared_ptr<BitmapImageRep> m_representation;
    std::vector<std::string> m_drawnTexts;
};

enum class WindingRule { NonZero, EvenOdd };

// A path in user space of the current context: rectangles, ovals, lines; filled with its winding
// rule in the fill colour, stroked with its line width and dashes in the stroke colour, or added to
// the clip.
class BezierPath {
public:
    static BezierPath withRect(Rect rect);
    static BezierPath withOvalInRect(Rect rect);

    void moveTo(Point point);
    void lineTo(Point point);
    void close();
    void appendRect(Rect rect);
    void appendOvalInRect(Rect rect);
    void setWindingRule(WindingRule rule) { m_rule = rule; }
    WindingRule windingRule() const { return m_rule; }
    void setLineWidth(double width) { m_lineWidth = width; }
    // Dash lengths in points from `phase`; none for a solid line.
    void setLineDash(std::vector<double> lengths, double phase = 0);

    // Each does nothing without a current context.
    void fill() const;
    void stroke() const;
    void addClip() const;

private:
    enum class Kind { Move, Line, Close, Rect, Oval };
    struct Element {
        Kind kind;
        Rect rect;
    };
    void build(graphics::Context& context) const;

    std::vector<Element> m_elements;
    WindingRule m_rule = WindingRule::NonZero;
    double m_lineWidth = 1;
    std::vector<double> m_dash;
    double m_dashPhase = 0;
};

} // namespace platform::ui
