// Paper rectangle chores of the print dialog. Class operations only.
#pragma once

#include <calderin/PMRect.h>

#include <platform/core/Value.h>
#include <platform/ui/Geometry.h>

class UDRXV2PMRect {
public:
    // Two edges closer than this (0.1 mm in points) count as equal.
    static constexpr double kEdgeTolerance = 72.0 / 254.0;

    // PMRectUtilityMethod
    static double width(const PMRect& rect) { return rect.right - rect.left; }
    static double height(const PMRect& rect) { return rect.bottom - rect.top; }
    static void setRect(PMRect& rect, double left, double top, double right, double bottom);
    static void setRectEmpty(PMRect& rect) { rect = PMRect {}; }
    // Yes when the width or the height is 0.
    static bool isRectEmpty(const PMRect& rect);
    // Yes when each edge differs by less than the tolerance.
    static bool isEqualRect(const PMRect& rect, const PMRect& compareRect);

    // OffsetMethod
    static void offsetToOrigin(PMRect& rect);
    static void offsetRect(PMRect& rect, double offsetX, double offSetY);

    // ConvertMethod
    // [top, left, bottom, right].
    static platform::Value arrayWithPMRect(const PMRect& rect);
    // Elements 0 to 3 as top, left, bottom, right; a missing or non-number element reads as 0.
    static PMRect pMRectWithArray(const platform::Value& array);
    static platform::ui::Rect nSRectWithPMRect(const PMRect& rect);
};
