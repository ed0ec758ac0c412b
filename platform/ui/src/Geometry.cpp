// Text forms of points and rectangles.
#include <platform/ui/Geometry.h>

#include <charconv>
#include <cmath>

namespace platform::ui {

std::string formatNumber(double value)
{
    if (value == 0)
        return "0"; // also for -0
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 12.0 becomes "12" and 0.1 stays "0.1". That form fits easily in 32 characters, so the error
    // branch is only a fallback.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "nan";
    return std::string(buffer, end);
}

std::string describe(const Rect& r)
{
    return "(" + formatNumber(r.x) + ", " + formatNumber(r.y) + ", " + formatNumber(r.width) + ", " + formatNumber(r.height) + ")";
}

std::string describe(const Point& p) { return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")"; }

} // namespace platform::ui
