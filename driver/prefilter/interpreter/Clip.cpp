// Stroke outlines.
#include "interpreter/Clip.h"

#include "graphics/GfxNumbers.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cmath>

namespace {

// Both tolerances are absolute: two points are equal when x and y each differ by at most 1e-6, and
// a bend below 1e-6 radians counts as straight.
constexpr double kPointTolerance = 1e-6;
constexpr double kAngleTolerance = 1e-6;
// Arc step in radians. Pi divided by it is 45, so a half circle needs the 45 steps that
// makePointNum allows at most.
constexpr double kArcStep = 0.06981317007977318;

bool samePoint(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) <= kPointTolerance && std::fabs(a[1] - b[1]) <= kPointTolerance;
}

// Later points move down one place and keep their order. The block is not reallocated, so a
// pointer to this index then shows the following point.
void removeAt(_PolyStorage* list, long long index)
{
    for (long long i = index; i + 1 < list->count; ++i) {
        list->points[i][0] = list->points[i + 1][0];
        list->points[i][1] = list->points[i + 1][1];
    }
    --list->count;
}

int checkedInt(long long value)
{
    // The memory helpers take ints; a list that large ends the process through them.
    return value > 0x3fffffff ? -1 : int(value);
}

} // namespace

_PolyStorage* Clip::newPolyStorage(long long capacity)
{
    auto* list = static_cast<_PolyStorage*>(gmalloc(sizeof(_PolyStorage)));
    list->next = nullptr;
    list->count = 0;
    list->capacity = std::max(capacity, 1LL);
    list->points = static_cast<double(*)[2]>(gmallocn(checkedInt(list->capacity), sizeof(double[2])));
    return list;
}

// A full list is reallocated with room for 32 more points, and the block may move: a pointer into
// list->points must not be used after this call.
void Clip::addPoint(_PolyStorage* list, double x, double y)
{
    if (list->count >= list->capacity) {
        list->capacity = list->count + 32;
        list->points = static_cast<double(*)[2]>(
            greallocn(list->points, checkedInt(list->capacity), sizeof(double[2])));
    }
    list->points[list->count][0] = x;
    list->points[list->count][1] = y;
    ++list->count;
}

void Clip::freePolyStorage(_PolyStorage* list)
{
    while (list) {
        // The link has to be read before its node is released. A null list is accepted and does
        // nothing.
        _PolyStorage* next = list->next;
        gfree(list->points);
        gfree(list);
        list = next;
    }
}

// Filters out degenerate input, then simplifies, then opens a ring, then strokes. The order
// matters: divide1 makes the first and last points equal, and simplification would drop the last
// one again. The caller owns the returned list, which is empty but never null for degenerate
// input.
_PolyStorage* Clip::StrokePattern(_PolyStorage* points, double width, double miterLimit, int join, int cap,
    int closed)
{
    if (points->count < 2)
        return newPolyStorage(1);
    if (points->count == 2) {
        if (samePoint(points->points[0], points->points[1]))
            return newPolyStorage(1);
        return openStroke(points, width, miterLimit, join, cap);
    }
    simplification(points);
    if (points->count <= 1)
        return newPolyStorage(1);
    // A ring that simplification reduced to two points has no area left and is stroked as a plain
    // segment.
    if (closed && points->count > 2)
        divide1(points);
    return openStroke(points, width, miterLimit, join, cap);
}

_PolyStorage* Clip::openStroke(_PolyStorage* points, double width, double miterLimit, int join, int cap)
{
    _PolyStorage* out = newPolyStorage(2 * points->count + 2);
    givewidth(points, out, width, miterLimit, join, cap);
    // Simplifying must come before the closing point is added, because it removes a last point
    // that equals the first.
    simplification(out);
    if (out->count > 0)
        addPoint(out, out->points[0][0], out->points[0][1]);
    return out;
}

// Works in place and looks at inner points only, each against its two neighbours. For (0,0),
// (1,0), (2,0) the ratio at the middle point is 1 and the angle 0, so the point goes; a reversal
// gives an angle of pi and stays.
void Clip::simplification(_PolyStorage* p)
{
    for (long long j = 1; j < p->count - 1; ++j) {
        double* prev = p->points[j - 1];
        double* cur = p->points[j];
        double* next = p->points[j + 1];
        if (samePoint(cur, prev)) {
            removeAt(p, j);
            continue;
        }
        double ax = cur[0] - prev[0], ay = cur[1] - prev[1];
        double bx = next[0] - cur[0], by = next[1] - cur[1];
        // Rounding can push the cosine slightly past 1, where acos would give NaN, hence the
        // clamp. If next equals cur, 0 / 0 gives NaN, the comparison below fails and the point is
        // kept for this step.
        double ratio = (ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by));
        double angle = std::acos(std::clamp(ratio, -1.0, 1.0));
        if (angle < kAngleTolerance)
            removeAt(p, j);
    }
    if (p->count > 1 && p->points[0][0] == p->points[p->count - 1][0]
        && p->points[0][1] == p->points[p->count - 1][1])
        --p->count;
    // Capacity may now be below what is really allocated, which only makes the next addPoint
    // reallocate earlier.
    if (p->count > 0)
        p->capacity = p->count;
}

// With M the middle of the edge from P2 back to P0, the ring P0 P1 P2 becomes M P0 P1 P2 M. Every
// original corner is then an inner point and gets a join, and both ends lie on a straight edge.
void Clip::divide1(_PolyStorage* p)
{
    double mx = (p->points[p->count - 1][0] + p->points[0][0]) / 2;
    double my = (p->points[p->count - 1][1] + p->points[0][1]) / 2;
    // This placeholder only makes room: the shift below, which runs from the back so that nothing
    // is overwritten early, replaces it.
    addPoint(p, 0, 0);
    addPoint(p, mx, my);
    for (long long i = p->count - 2; i > 0; --i) {
        p->points[i][0] = p->points[i - 1][0];
        p->points[i][1] = p->points[i - 1][1];
    }
    p->points[0][0] = mx;
    p->points[0][1] = my;
}

// For a = (0,0), b = (10,0) and width 2 the corners are (0,1), (10,1), (10,-1), (0,-1). Left is
// meant looking from a to b with y pointing up.
void Clip::thicken(const double* a, const double* b, double width, double c[4][2])
{
    double h = width / 2;
    // A vertical segment would divide by zero in the slope below, so its corners come straight
    // from the sign of the y difference.
    if (a[0] == b[0]) {
        double s = b[1] > a[1] ? h : -h;
        c[0][0] = a[0] - s, c[0][1] = a[1];
        c[1][0] = a[0] - s, c[1][1] = b[1];
        c[2][0] = a[0] + s, c[2][1] = b[1];
        c[3][0] = a[0] + s, c[3][1] = a[1];
        return;
    }
    double angle = std::atan((b[1] - a[1]) / (b[0] - a[0]));
    // atan only covers directions with growing x; half a turn is added for the others, or left and
    // right would be swapped.
    if (a[0] > b[0])
        angle += M_PI;
    double nx = -h * std::sin(angle), ny = h * std::cos(angle);
    c[0][0] = a[0] + nx, c[0][1] = a[1] + ny;
    c[1][0] = b[0] + nx, c[1][1] = b[1] + ny;
    c[2][0] = b[0] - nx, c[2][1] = b[1] - ny;
    c[3][0] = a[0] - nx, c[3][1] = a[1] - ny;
}

// For (0,0)-(10,0) and width 2 the factor is 11 / 10 and the first point becomes (-1,0). A
// zero-length segment has no direction and stays as it is.
void Clip::lengthen(_CoordinatePoint* s, double width)
{
    double dx = s->x0 - s->x1, dy = s->y0 - s->y1;
    double length = std::hypot(dx, dy);
    if (length == 0)
        return;
    double factor = (width / 2 + length) / length;
    s->x0 = s->x1 + dx * factor;
    s->y0 = s->y1 + dy * factor;
}

void Clip::getCrosspoint(double (*l)[2], int, double* x, double* y)
{
    double d1x = l[1][0] - l[0][0], d1y = l[1][1] - l[0][1];
    double d2x = l[3][0] - l[2][0], d2y = l[3][1] - l[2][1];
    double den = d1x * d2y - d1y * d2x;
    if (den == 0) {
        *x = (l[0][0] + l[3][0]) / 2;
        *y = (l[0][1] + l[3][1]) / 2;
        return;
    }
    // t is the position of the crossing along the first line, 0 at l[0] and 1 at l[1]; it may lie
    // outside that range, as it does for an outer corner.
    double t = ((l[2][0] - l[0][0]) * d2y - (l[2][1] - l[0][1]) * d2x) / den;
    *x = l[0][0] + t * d1x;
    *y = l[0][1] + t * d1y;
}

bool Clip::LimitCheck(double (*e)[2], double miterLimit)
{
    // e: C0, C1, D0, D1.
    double ux = e[0][0] - e[1][0], uy = e[0][1] - e[1][1];
    double vx = e[3][0] - e[2][0], vy = e[3][1] - e[2][1];
    // Cosine of the angle between the two edges at the corner. The miter ratio 1 / sin(angle / 2)
    // stays within the limit exactly when this cosine is at most 1 - 2 / limit². A right angle
    // gives 0, which passes for limit 10 (0.98) and fails for limit 1 (-1). A zero-length edge
    // gives NaN, which fails and leads to a bevel.
    double ratio = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    return ratio <= 1 - 2 / (miterLimit * miterLimit);
}

int Clip::makePointNum(double angle, double step)
{
    double k = std::ceil(angle / step);
    // A zero line width or a degenerate arc gives NaN: one point.
    if (!(k >= 1))
        return 1;
    return int(std::min(k, 45.0));
}

// Both arc ends must lie width / 2 from the centre, since the cosine is divided by that radius
// squared. A quarter turn gives k = 23: the start and 22 points between.
void Clip::getRoundpoint(const _CoordinatePoint* a, int direction, _PolyStorage* out, double width)
{
    double sx = a->x1 - a->x0, sy = a->y1 - a->y0;
    double ex = a->x2 - a->x0, ey = a->y2 - a->y0;
    double r2 = (width / 2) * (width / 2);
    double angle = std::acos(std::clamp((ex * sx + ey * sy) / r2, -1.0, 1.0));
    int k = makePointNum(angle, kArcStep);
    // acos has no sign, so the caller's direction decides which way round the arc goes.
    double step = angle / k * (direction == 0 ? -1 : 1);
    addPoint(out, a->x1, a->y1);
    for (int i = 1; i < k; ++i) {
        double c = std::cos(step * i), s = std::sin(step * i);
        addPoint(out, a->x0 + sx * c - sy * s, a->y0 + sx * s + sy * c);
    }
}

// Builds the left and right sides separately, one join at a time, and then appends left forwards
// and right backwards to out. c holds the corners of the segment before the join and d those of
// the one after it; the input list is only read.
void Clip::givewidth(_PolyStorage* in, _PolyStorage* out, double width, double miterLimit, int join, int cap)
{
    long long n = in->count;
    if (n < 2)
        return;
    double (*p)[2] = in->points;
    _PolyStorage* left = newPolyStorage(2 * n - 2);
    _PolyStorage* right = newPolyStorage(2 * n - 2);
    double c[4][2];
    thicken(p[0], p[1], width, c);
    addPoint(left, c[0][0], c[0][1]);
    addPoint(right, c[3][0], c[3][1]);
    for (long long i = 1; i + 1 < n; ++i) {
        double d[4][2];
        thicken(p[i], p[i + 1], width, d);
        // A negative cross product is a turn to the right, which puts the outer side of the corner
        // on the left. Only the outer side gets the arc or the miter point; the inner side takes
        // both corners as they are.
        double cross = (c[1][0] - c[0][0]) * (d[1][1] - d[0][1]) - (c[1][1] - c[0][1]) * (d[1][0] - d[0][0]);
        bool rightTurn = cross < 0;
        auto bevel = [&] {
            addPoint(left, c[1][0], c[1][1]);
            addPoint(left, d[0][0], d[0][1]);
            addPoint(right, c[2][0], c[2][1]);
            addPoint(right, d[3][0], d[3][1]);
        };
        if (join == 1) {
            if (rightTurn) {
                _CoordinatePoint arc{p[i][0], p[i][1], c[1][0], c[1][1], d[0][0], d[0][1]};
                getRoundpoint(&arc, 0, left, width);
                // getRoundpoint leaves the arc's end out, so it is added here.
                addPoint(left, d[0][0], d[0][1]);
                addPoint(right, c[2][0], c[2][1]);
                addPoint(right, d[3][0], d[3][1]);
            } else {
                _CoordinatePoint arc{p[i][0], p[i][1], c[2][0], c[2][1], d[3][0], d[3][1]};
                getRoundpoint(&arc, 1, right, width);
                addPoint(right, d[3][0], d[3][1]);
                addPoint(left, c[1][0], c[1][1]);
                addPoint(left, d[0][0], d[0][1]);
            }
        } else if (join == 2) {
            bevel();
        } else {
            double edges[4][2] = {{c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {d[0][0], d[0][1]}, {d[1][0], d[1][1]}};
            // The left edges serve for both turns, because the right edges run parallel to them
            // and meet at the same angle.
            if (!LimitCheck(edges, miterLimit)) {
                bevel();
            } else if (rightTurn) {
                double x, y;
                // For (0,0), (10,0), (10,-10) and width 2 the left edges y = 1 and x = 11 meet at
                // (11,1).
                getCrosspoint(edges, 4, &x, &y);
                addPoint(left, x, y);
                addPoint(right, c[2][0], c[2][1]);
                addPoint(right, d[3][0], d[3][1]);
            } else {
                double lines[4][2] = {{c[3][0], c[3][1]}, {c[2][0], c[2][1]}, {d[3][0], d[3][1]}, {d[2][0], d[2][1]}};
                double x, y;
                getCrosspoint(lines, 4, &x, &y);
                addPoint(left, c[1][0], c[1][1]);
                addPoint(left, d[0][0], d[0][1]);
                addPoint(right, x, y);
            }
        }
        for (int k = 0; k < 4; ++k)
            c[k][0] = d[k][0], c[k][1] = d[k][1];
    }
    addPoint(left, c[1][0], c[1][1]);
    addPoint(right, c[2][0], c[2][1]);

    if (cap == 1) {
        const double* l = left->points[left->count - 1];
        const double* r = right->points[right->count - 1];
        // The arc copies the coordinates, because l no longer holds once getRoundpoint grows the
        // left list.
        _CoordinatePoint endArc{p[n - 1][0], p[n - 1][1], l[0], l[1], r[0], r[1]};
        getRoundpoint(&endArc, 0, left, width);
        _CoordinatePoint startArc{p[0][0], p[0][1], left->points[0][0], left->points[0][1], right->points[0][0],
            right->points[0][1]};
        // The start arc must precede the right side, so a new list is begun; 48 places hold the at
        // most 45 arc points. Read backwards at the end, it leads from the right side round to the
        // first left point.
        _PolyStorage* front = newPolyStorage(48);
        getRoundpoint(&startArc, 1, front, width);
        for (long long i = 0; i < right->count; ++i)
            addPoint(front, right->points[i][0], right->points[i][1]);
        freePolyStorage(right);
        right = front;
    } else if (cap == 2) {
        double k[4][2];
        _CoordinatePoint start{p[0][0], p[0][1], p[1][0], p[1][1], 0, 0};
        lengthen(&start, width);
        double a[2] = {start.x0, start.y0};
        thicken(a, p[1], width, k);
        left->points[0][0] = k[0][0], left->points[0][1] = k[0][1];
        right->points[0][0] = k[3][0], right->points[0][1] = k[3][1];
        _CoordinatePoint end{p[n - 1][0], p[n - 1][1], p[n - 2][0], p[n - 2][1], 0, 0};
        lengthen(&end, width);
        double e[2] = {end.x0, end.y0};
        // This segment runs backwards, so its left is the stroke's right: corner 3 goes to the
        // left side and corner 0 to the right.
        thicken(e, p[n - 2], width, k);
        double* lastLeft = left->points[left->count - 1];
        double* lastRight = right->points[right->count - 1];
        lastLeft[0] = k[3][0], lastLeft[1] = k[3][1];
        lastRight[0] = k[0][0], lastRight[1] = k[0][1];
    }

    for (long long i = 0; i < left->count; ++i)
        addPoint(out, left->points[i][0], left->points[i][1]);
    for (long long i = right->count - 1; i >= 0; --i)
        addPoint(out, right->points[i][0], right->points[i][1]);
    freePolyStorage(left);
    freePolyStorage(right);
}

// Splits the curve at its middle until a piece is flat enough or its span is used up, which limits
// one curve to 64 pieces. The caller must already have added the start point.
void Clip::doCurve(_PolyStorage* out, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
    double y3)
{
    struct Piece {
        double x[4], y[4];
        int span;
    };
    double tolerance = std::max(1.0, double(m_flatness) * m_flatness);
    // Halving from a span of 64 reaches 1 after six levels, so the stack never holds more than 7 pieces.
    Piece stack[16];
    int top = 0;
    stack[top++] = {{x0, x1, x2, x3}, {y0, y1, y2, y3}, maxCurveSplits};
    while (top > 0) {
        Piece piece = stack[--top];
        double mx = (piece.x[0] + piece.x[3]) / 2, my = (piece.y[0] + piece.y[3]) / 2;
        // Squared distances of the control points from the middle of the chord, which is why the
        // tolerance is squared too. With flatness 0 both must lie within one unit.
        double d1 = (piece.x[1] - mx) * (piece.x[1] - mx) + (piece.y[1] - my) * (piece.y[1] - my);
        double d2 = (piece.x[2] - mx) * (piece.x[2] - mx) + (piece.y[2] - my) * (piece.y[2] - my);
        if (piece.span <= 1 || (d1 <= tolerance && d2 <= tolerance)) {
            addPoint(out, double(gfxTruncate(piece.x[3] + 0.5)), double(gfxTruncate(piece.y[3] + 0.5)));
            continue;
        }
        double xl1 = (piece.x[0] + piece.x[1]) / 2, yl1 = (piece.y[0] + piece.y[1]) / 2;
        double xh = (piece.x[1] + piece.x[2]) / 2, yh = (piece.y[1] + piece.y[2]) / 2;
        double xr2 = (piece.x[2] + piece.x[3]) / 2, yr2 = (piece.y[2] + piece.y[3]) / 2;
        double xl2 = (xl1 + xh) / 2, yl2 = (yl1 + yh) / 2;
        double xr1 = (xh + xr2) / 2, yr1 = (yh + yr2) / 2;
        double xm = (xl2 + xr1) / 2, ym = (yl2 + yr1) / 2;
        int half = piece.span / 2;
        // The second half is pushed first so that the first half is popped next and the points
        // come out in curve order.
        stack[top++] = {{xm, xr1, xr2, piece.x[3]}, {ym, yr1, yr2, piece.y[3]}, half};
        stack[top++] = {{piece.x[0], xl1, xl2, xm}, {piece.y[0], yl1, yl2, ym}, half};
    }
}
