// A print-manager rectangle: top, left, bottom, right (doubles).
#pragma once

#include <driver/utility/DriverTypes.h>

class CPMRect : public PMRect {
public:
    CPMRect() = default;
    virtual ~CPMRect() = default;
    CPMRect& operator=(const PMRect& other)
    {
        static_cast<PMRect&>(*this) = other;
        return *this;
    }
    // Note the argument order: left, top, right, bottom.
    void SetRect(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    double Height() const { return bottom - top; }
    void RatioRect(double factorX, double factorY)
    {
        left *= factorX;
        right *= factorX;
        top *= factorY;
        bottom *= factorY;
    }
};
