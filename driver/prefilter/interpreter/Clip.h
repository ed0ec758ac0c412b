// The outline of a stroked polyline as one closed polygon, so that a stroke painted with a tiling
// pattern can be painted as a clip filled with cells. Plain geometry in user space: no dash pattern,
// joins 0 miter, 1 round, 2 bevel; caps 0 butt, 1 round, 2 projecting square.
#pragma once

// One point list, allocated with the memory helpers; `next` chains lists only for freeing.
struct _PolyStorage {
    _PolyStorage* next;
    long long count;
    long long capacity;
    double (*points)[2];
};

// A segment (first two points), or an arc's centre, start and end.
struct _CoordinatePoint {
    double x0, y0, x1, y1, x2, y2;
};

class Clip {
public:
    static constexpr int inlinePoints = 256;
    static constexpr int maxCurveSplits = 64;

    Clip() = default;
    ~Clip() = default;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // A new list with room for `capacity` points (the caller frees it with freePolyStorage).
    static _PolyStorage* newPolyStorage(long long capacity);
    static void addPoint(_PolyStorage* list, double x, double y);
    static void freePolyStorage(_PolyStorage* list);

    // The outline of the points (closed: the polyline is a ring), or an empty list for degenerate
    // input. The input may be rewritten (simplified, opened).
    _PolyStorage* StrokePattern(_PolyStorage* points, double width, double miterLimit, int join, int cap, int closed);
    _PolyStorage* openStroke(_PolyStorage* points, double width, double miterLimit, int join, int cap);
    void givewidth(_PolyStorage* in, _PolyStorage* out, double width, double miterLimit, int join, int cap);
    // Drops repeated points and straight continuations, and a last point equal to the first.
    static void simplification(_PolyStorage* points);
    // Cuts a ring open at the middle of its closing edge.
    static void divide1(_PolyStorage* points);
    // The corners C0..C3 (start left, end left, end right, start right) of the segment a-b.
    static void thicken(const double* a, const double* b, double width, double corners[4][2]);
    // The segment's first point moved away from the second by width / 2.
    static void lengthen(_CoordinatePoint* segment, double width);
    // The crossing of the lines l[0]l[1] and l[2]l[3]; parallel lines give the midpoint of l[0] and l[3].
    static void getCrosspoint(double (*lines)[2], int count, double* x, double* y);
    // Whether a miter join is allowed for the edges C0-C1 (reversed) and D0-D1.
    static bool LimitCheck(double (*edges)[2], double miterLimit);
    // The arc around x0,y0 from x1,y1 towards x2,y2 (the end excluded): clockwise for direction 0.
    static void getRoundpoint(const _CoordinatePoint* arc, int direction, _PolyStorage* out, double width);
    static int makePointNum(double angle, double step);
    // Appends the flattened Bezier curve, without its first point, in integer coordinates.
    void doCurve(_PolyStorage* out, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
        double y3);

private:
    int m_flatness = 0;
};
