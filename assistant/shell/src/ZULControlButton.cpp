/*
 * Works out the geometry of a button drawn as a plain rounded rectangle or as an arrow pointing
 * left or right. outlinePath gives the vertices with their corner radii, and bezelSteps lists the
 * fills and strokes in painting order for the normal or highlighted state. The other methods
 * derive the title, focus ring and click areas from the button's bounds or frame.
 */
#include <torvane/ZULControlButton.h>

#include <cmath>

using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

constexpr double cornerRadius = 3;

// The rectangle inset by dx and dy, one point lower.
Rect insetLower(Rect rect, double dx, double dy)
{
    // Only the height loses the extra point; the origin stays where insetBy put it.
    Rect inset = rect.insetBy(dx, dy);
    inset.height -= 1;
    return inset;
}

} // namespace

std::vector<ZULOutlineVertex> ZULControlButton::outlinePath(Rect r, unsigned direction)
{
    double tipY = r.y + r.height / 2;
    switch (direction) {
    case Plain:
        return { { { r.x, r.y }, cornerRadius }, { { r.maxX(), r.y }, cornerRadius },
            { { r.maxX(), r.maxY() }, cornerRadius }, { { r.x, r.maxY() }, cornerRadius } };
    case Right:
        // A radius of 0 keeps the tip and its two shoulders sharp. With r from x 0 to 100 and an
        // arrowDepth of 10, the shoulders sit at x 90 and the tip at x 100, halfway up.
        return { { { r.x, r.y }, cornerRadius }, { { r.maxX() - arrowDepth, r.y }, 0 }, { { r.maxX(), tipY }, 0 },
            { { r.maxX() - arrowDepth, r.maxY() }, 0 }, { { r.x, r.maxY() }, cornerRadius } };
    case Left:
        return { { { r.maxX(), r.y }, cornerRadius }, { { r.x + arrowDepth, r.y }, 0 }, { { r.x, tipY }, 0 },
            { { r.x + arrowDepth, r.maxY() }, 0 }, { { r.maxX(), r.maxY() }, cornerRadius } };
    default:
        // An unknown direction gives no vertices at all, so a caller must cope with an empty
        // outline.
        return {};
    }
}

std::vector<ZULBezelStep> ZULControlButton::bezelSteps(bool highlighted) const
{
    using Kind = ZULBezelStep::Kind;
    Rect b = bounds();
    std::vector<ZULBezelStep> steps;
    steps.push_back({ Kind::FillGradient, b.insetBy(3, 3), { Color::white(), Color::grey(0.93) }, { 0, 1 } });
    if (highlighted) {
        // The six greys pair one to one with the six locations, so both lists must change
        // together.
        steps.push_back({ Kind::FillGradient, insetLower(b, 0.5, 2),
            { Color::grey(0.77), Color::grey(0.82, 0.8), Color::grey(0.86, 0.8), Color::grey(0.89, 0.8),
                Color::grey(0.91, 0.8), Color::grey(0.95, 0.8) },
            { 0, 0.1, 0.2, 0.3, 0.5, 1 } });
    } else {
        steps.push_back({ Kind::Stroke, insetLower(b, 0, 2), { Color::white() }, {} });
    }
    // Comes last so that the grey line lies over the fill and the white stroke.
    steps.push_back({ Kind::Stroke, insetLower(b, 0.5, 1.5), { Color::grey(0.75) }, {} });
    return steps;
}

Rect ZULControlButton::titleRect() const
{
    return bounds().insetBy(3, 0);
}

Rect ZULControlButton::focusRingMaskRect() const
{
    Rect mask = insetLower(bounds(), 0, 1);
    mask.width += 0.5;
    return mask;
}

platform::ui::View* ZULControlButton::hitTest(Point point)
{
    Rect f = frame();
    if (!f.contains(point))
        return nullptr;
    double fromRight = f.maxX() - point.x;
    // Cuts the corners beside the tip at 45 degrees: a point 4 from the right edge counts only
    // within 4 of the middle height, so one 6 above it is refused.
    if (fromRight < arrowDepth && std::abs(point.y - f.midY()) > fromRight)
        return nullptr;
    return ZULButton::hitTest(point);
}
