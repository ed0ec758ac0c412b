// Points, sizes and rectangles in points, with the origin at the lower left as the system's views have it.
#pragma once

#include <string>

namespace platform::ui {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Point origin() const { return { x, y }; }
    Size size() const { return { width, height }; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midY() const { return y + height / 2; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open on the far edges, as hit tests are.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < maxX() && p.y < maxY(); }
    // Whether the two share any area (touching edges do not count).
    bool intersects(const Rect& other) const
    {
        return !isEmpty() && !other.isEmpty() && x < other.maxX() && other.x < maxX() && y < other.maxY() && other.y < maxY();
    }
    Rect insetBy(double dx, double dy) const { return { x + dx, y + dy, width - 2 * dx, height - 2 * dy }; }
    Rect offsetBy(double dx, double dy) const { return { x + dx, y + dy, width, height }; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// "(x, y, w, h)" with numbers in their shortest form, as the view-tree dump prints them.
std::string describe(const Rect&);
std::string describe(const Point&);
// Shortest decimal form of a number: 12, 0.5, -3.25.
std::string formatNumber(double);

} // namespace platform::ui
