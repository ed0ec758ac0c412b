// Rectangles of the photo passes.
#include "photo/FRect.h"

#include <algorithm>
#include <cmath>

namespace {
float single(double v) { return float(v); }
} // namespace

int RoundHalfAway(double v) { return v > 0 ? int(v + 0.5) : int(v - 0.5); }

void SetFRect(FRect* rect, float x0, float y0, float x1, float y1)
{
    if (rect)
        *rect = FRect{x0, y0, x1, y1};
}

float GetFRectWidth(const FRect* rect) { return single(rect->x1 - rect->x0); }
float GetFRectHeight(const FRect* rect) { return single(rect->y1 - rect->y0); }

bool SectFRect(const FRect& a, const FRect& b, FRect* out)
{
    if (a.x0 > b.x1 || b.x0 > a.x1 || a.y0 > b.y1 || b.y0 > a.y1) {
        if (out)
            *out = FRect{};
        return false;
    }
    if (out)
        *out = FRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return true;
}

void InsetFRect(FRect* r, float dx, float dy)
{
    r->x0 += dx;
    r->x1 -= dx;
    r->y0 += dy;
    r->y1 -= dy;
    if (GetFRectWidth(r) <= 0 || GetFRectHeight(r) <= 0)
        *r = FRect{};
}

void UnionFRect(const FRect& a, const FRect& b, FRect* out)
{
    if (out)
        *out = FRect{single(std::min(a.x0, b.x0)), single(std::min(a.y0, b.y0)), single(std::max(a.x1, b.x1)),
            single(std::max(a.y1, b.y1))};
}

void GetBoundRect(const FRectangleVertex& v, bool flip, FRect* out)
{
    if (!out)
        return;
    float xs[4] = {single(v.p0.x), single(v.p1.x), single(v.p2.x), single(v.p3.x)};
    float ys[4] = {single(v.p0.y), single(v.p1.y), single(v.p2.y), single(v.p3.y)};
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    *out = flip ? FRect{xs[0], ys[0], xs[3], ys[3]} : FRect{xs[0], ys[3], xs[3], ys[0]};
}

bool CompareAngle(FPoint a, FPoint b) { return int((a.y - b.y) * 10) == 0 && int((a.x - b.x) * 10) == 0; }

bool CompareMag(const FRect& r1, const FRect& r2, const FRect& r3, const FRect& r4)
{
    const double dx = double(GetFRectWidth(&r2) / GetFRectWidth(&r1)) - double(GetFRectWidth(&r4) / GetFRectWidth(&r3));
    const double dy
        = double(GetFRectHeight(&r2) / GetFRectHeight(&r1)) - double(GetFRectHeight(&r4) / GetFRectHeight(&r3));
    return std::fabs(dx) < 0.04 && std::fabs(dy) < 0.04;
}

namespace {

// One axis of CompareMagfromErr, given the extents of the four rectangles on that axis.
bool scaleWithinRounding(double e1, double e2, double e3, double e4)
{
    const bool firstSmall = e3 > e1;
    const float s = single(firstSmall ? e1 : e3);
    const float a = single(firstSmall ? e2 : e4);
    const float large = single(firstSmall ? e3 : e1);
    const float b = single(firstSmall ? e4 : e2);
    const float ratio = b / large;
    const float lower = (a > 0.5f || std::isnan(a)) ? single((double(a) - 0.5) / double(s))
                                                    : single(1.0 / (double(s) + 0.5 - double(a)));
    const float upper = single((double(a) + 0.5) / double(s));
    return lower <= ratio && ratio <= upper;
}

} // namespace

bool CompareMagfromErr(const FRect& r1, const FRect& r2, const FRect& r3, const FRect& r4)
{
    return scaleWithinRounding(r1.x1 - r1.x0, r2.x1 - r2.x0, r3.x1 - r3.x0, r4.x1 - r4.x0)
        && scaleWithinRounding(r1.y1 - r1.y0, r2.y1 - r2.y0, r3.y1 - r3.y0, r4.y1 - r4.y0);
}
