// A glyph outline added to a cairo path, each point mapped from em units by a transform; a quadratic
// segment becomes the cubic of the same curve.
#pragma once

#include <platform/graphics/Font.h>

#include <cairo.h>

#include <vector>

namespace platform::graphics {

// Adds to whatever path cr already holds and neither starts a new one nor paints, so a caller can
// collect several glyphs before one fill. Cairo applies its own current matrix after place.
inline void appendGlyphPath(cairo_t* cr, const std::vector<GlyphPathElement>& outline, const cairo_matrix_t& place)
{
    auto user = [&](const Point& p) {
        double x = p.x, y = p.y;
        cairo_matrix_transform_point(&place, &x, &y);
        return std::pair{x, y};
    };
    // The current point in mapped coordinates, needed because a quadratic's cubic depends on where
    // the segment starts. Until a segment moves it, it is the em origin (0, 0) as place maps it.
    double lastX = place.x0, lastY = place.y0;
    for (const GlyphPathElement& e : outline) {
        switch (e.kind) {
        case GlyphPathElement::Kind::MoveTo:
        case GlyphPathElement::Kind::LineTo: {
            const auto [x, y] = user(e.points[0]);
            if (e.kind == GlyphPathElement::Kind::MoveTo)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            lastX = x, lastY = y;
            break;
        }
        case GlyphPathElement::Kind::QuadTo: {
            const auto [cx, cy] = user(e.points[0]);
            const auto [x, y] = user(e.points[1]);
            // Each cubic control lies two thirds of the way from an end point to the quadratic's
            // control: start 0, control 3 and end 6 give controls 2 and 4.
            cairo_curve_to(cr, lastX + 2.0 / 3 * (cx - lastX), lastY + 2.0 / 3 * (cy - lastY), x + 2.0 / 3 * (cx - x),
                y + 2.0 / 3 * (cy - y), x, y);
            lastX = x, lastY = y;
            break;
        }
        case GlyphPathElement::Kind::CurveTo: {
            const auto [x1, y1] = user(e.points[0]);
            const auto [x2, y2] = user(e.points[1]);
            const auto [x, y] = user(e.points[2]);
            cairo_curve_to(cr, x1, y1, x2, y2, x, y);
            lastX = x, lastY = y;
            break;
        }
        case GlyphPathElement::Kind::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace platform::graphics
