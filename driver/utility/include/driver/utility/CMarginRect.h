// The margins of the four sides, as the difference of two rectangles.
#pragma once

#include <driver/utility/CPMRect.h>

#include <cmath>

class CMarginRect : public CPMRect {
public:
    using CPMRect::operator=;
    // Each side of a minus the same side of b; with `absolute`, each made non-negative.
    void SetMarginWithDifferenceRect(const PMRect& a, const PMRect& b, unsigned char absolute)
    {
        left = a.left - b.left;
        top = a.top - b.top;
        right = a.right - b.right;
        bottom = a.bottom - b.bottom;
        if (absolute) {
            left = std::fabs(left);
            top = std::fabs(top);
            right = std::fabs(right);
            bottom = std::fabs(bottom);
        }
    }
};
