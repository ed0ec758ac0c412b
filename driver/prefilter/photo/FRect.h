// Rectangles of the photo passes: page-device rectangles with a downward y axis (top <= bottom), the
// four corners of a placed image, and the small operations that place, compare and group image pieces.
// "Single precision" below means rounded to a 32-bit float, as the comparisons are defined.
#pragma once

struct FRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct FPoint {
    double x = 0, y = 0;
};

// The images of the unit square's corners (0,0), (0,1), (1,0), (1,1), in this order.
struct FRectangleVertex {
    FPoint p0, p1, p2, p3;
};

void SetFRect(FRect* rect, float x0, float y0, float x1, float y1);
float GetFRectWidth(const FRect* rect);
float GetFRectHeight(const FRect* rect);
// Rectangles that only touch intersect; without an intersection `out` becomes all zeros.
bool SectFRect(const FRect& a, const FRect& b, FRect* out);
// A rectangle whose width or height falls to 0 or below becomes all zeros; a negative inset grows it.
void InsetFRect(FRect* rect, float dx, float dy);
void UnionFRect(const FRect& a, const FRect& b, FRect* out);
// (min x, max y, max x, min y), or with flip (min x, min y, max x, max y).
void GetBoundRect(const FRectangleVertex& vertex, bool flip, FRect* out);
// Both differences smaller than 0.1 in magnitude.
bool CompareAngle(FPoint a, FPoint b);
// The scales r2/r1 and r4/r3 agree within 0.04 in x and in y.
bool CompareMag(const FRect& r1, const FRect& r2, const FRect& r3, const FRect& r4);
// The scale r4/r3 agrees with r2/r1 within the error of a half-unit rounding, in x and in y.
bool CompareMagfromErr(const FRect& r1, const FRect& r2, const FRect& r3, const FRect& r4);
// Half away from zero.
int RoundHalfAway(double value);
