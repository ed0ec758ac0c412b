/*
 * Builds, compares and moves rectangles held as four edge coordinates, and converts them to a
 * platform array or an origin-and-size rectangle.
 */
#include <calderin/UDRXV2PMRect.h>

#include <cmath>

void UDRXV2PMRect::setRect(PMRect& rect, double left, double top, double right, double bottom)
{
    // The struct lists its edges as top, left, bottom, right, so the arguments are reordered here.
    rect = PMRect { top, left, bottom, right };
}

bool UDRXV2PMRect::isRectEmpty(const PMRect& rect)
{
    // Exact test against 0: a negative width or height does not count as empty.
    return width(rect) == 0 || height(rect) == 0;
}

bool UDRXV2PMRect::isEqualRect(const PMRect& rect, const PMRect& compareRect)
{
    auto near = [](double a, double b) { return std::fabs(a - b) < kEdgeTolerance; };
    return near(rect.top, compareRect.top) && near(rect.left, compareRect.left)
        && near(rect.bottom, compareRect.bottom) && near(rect.right, compareRect.right);
}

void UDRXV2PMRect::offsetToOrigin(PMRect& rect)
{
    // The offsets are passed by value, so they hold while the edges change: left 20 and right 220
    // become 0 and 200.
    offsetRect(rect, -rect.left, -rect.top);
}

void UDRXV2PMRect::offsetRect(PMRect& rect, double offsetX, double offSetY)
{
    rect.left += offsetX;
    rect.right += offsetX;
    rect.top += offSetY;
    rect.bottom += offSetY;
}

platform::Value UDRXV2PMRect::arrayWithPMRect(const PMRect& rect)
{
    // The order top, left, bottom, right must match the indexes pMRectWithArray reads.
    return platform::Value::array({ platform::Value::real(rect.top), platform::Value::real(rect.left),
        platform::Value::real(rect.bottom), platform::Value::real(rect.right) });
}

PMRect UDRXV2PMRect::pMRectWithArray(const platform::Value& array)
{
    return PMRect { array.at(0).toReal(), array.at(1).toReal(), array.at(2).toReal(), array.at(3).toReal() };
}

platform::ui::Rect UDRXV2PMRect::nSRectWithPMRect(const PMRect& rect)
{
    return platform::ui::Rect { rect.left, rect.top, width(rect), height(rect) };
}
