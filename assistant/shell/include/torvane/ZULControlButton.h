// The Back, Next, Skip and Cancel buttons of the main area: a plain rounded button or an arrow pointing
// right or left, whose arrow tip is the only part of its last 12 points that takes clicks.
//
// The kit draws nothing, so the shape and the bezel are given as data (outline and drawing steps) for a
// windowed back end and for tests.
#pragma once

#include <torvane/ZULButton.h>

#include <platform/ui/Color.h>
#include <platform/ui/Geometry.h>

#include <string>
#include <vector>

// One corner of an outline, rounded by `radius` points (0: a sharp corner).
struct ZULOutlineVertex {
    platform::ui::Point point;
    double radius = 0;
    friend bool operator==(const ZULOutlineVertex&, const ZULOutlineVertex&) = default;
};

// One step of drawing the bezel: a gradient fill or a stroke of the outline of `rect`.
struct ZULBezelStep {
    enum class Kind { FillGradient, Stroke };
    Kind kind = Kind::Stroke;
    platform::ui::Rect rect;
    std::vector<platform::ui::Color> colors;
    std::vector<double> locations;
};

class ZULControlButton : public ZULButton {
public:
    enum ArrowDirection : unsigned { Plain = 0, Right = 1, Left = 2 };
    static constexpr double arrowDepth = 12;

    ZULControlButton() = default;

    unsigned arrowDirection() const { return m_arrowDirection; }
    void setArrowDirection(unsigned direction) { m_arrowDirection = direction; }

    // The outline of a rectangle for a direction, corners in order; empty for an unknown direction.
    static std::vector<ZULOutlineVertex> outlinePath(platform::ui::Rect rect, unsigned direction);
    // The bezel of the button's bounds, highlighted or not.
    std::vector<ZULBezelStep> bezelSteps(bool highlighted) const;
    // The rectangle the title is drawn in: the bounds 6 points narrower, centred.
    platform::ui::Rect titleRect() const;
    // The rectangle whose outline masks the focus ring: the bounds inset by 1 point vertically, half a
    // point wider and one point lower.
    platform::ui::Rect focusRingMaskRect() const;

    // Outside the frame nothing is hit; in the last 12 points only the arrow tip is.
    platform::ui::View* hitTest(platform::ui::Point point) override;

protected:
    std::string_view kitClassName() const override { return "ZULControlButton"; }

private:
    unsigned m_arrowDirection = Plain;
};
