// Subpaths of the current path.
#include "graphics/GfxSubpath.h"

#include "pdf/gmem.h"

#include <cstring>

// Stores one subpath as three parallel arrays that share the count n and the capacity size. Points
// are only ever appended, and grow must enlarge all three arrays together. There is at least one
// point from construction on, which close relies on when it reads the first and last.
GfxSubpath::GfxSubpath(double x1, double y1) : n(1), size(growth), closed(0)
{
    x = static_cast<double*>(gmallocn(size, sizeof(double)));
    y = static_cast<double*>(gmallocn(size, sizeof(double)));
    curve = static_cast<int*>(gmallocn(size, sizeof(int)));
    x[0] = x1;
    y[0] = y1;
    curve[0] = 0;
}

GfxSubpath::GfxSubpath(const GfxSubpath* other) : n(other->n), size(other->size), closed(other->closed)
{
    x = static_cast<double*>(gmallocn(size, sizeof(double)));
    y = static_cast<double*>(gmallocn(size, sizeof(double)));
    curve = static_cast<int*>(gmallocn(size, sizeof(int)));
    std::memcpy(x, other->x, std::size_t(n) * sizeof(double));
    std::memcpy(y, other->y, std::size_t(n) * sizeof(double));
    std::memcpy(curve, other->curve, std::size_t(n) * sizeof(int));
}

GfxSubpath::~GfxSubpath()
{
    gfree(x);
    gfree(y);
    gfree(curve);
}

void GfxSubpath::grow()
{
    size += growth;
    x = static_cast<double*>(greallocn(x, size, sizeof(double)));
    y = static_cast<double*>(greallocn(y, size, sizeof(double)));
    curve = static_cast<int*>(greallocn(curve, size, sizeof(int)));
}

void GfxSubpath::lineTo(double x1, double y1)
{
    if (n >= size)
        grow();
    x[n] = x1;
    y[n] = y1;
    curve[n] = 0;
    ++n;
}

void GfxSubpath::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // A single grow has to make room for three points, so growth must not drop below 3.
    if (n + 3 > size)
        grow();
    x[n] = x1;
    y[n] = y1;
    x[n + 1] = x2;
    y[n + 1] = y2;
    x[n + 2] = x3;
    y[n + 2] = y3;
    // The flag 1 marks control points and 0 marks points on the path.
    curve[n] = curve[n + 1] = 1;
    curve[n + 2] = 0;
    n += 3;
}

void GfxSubpath::close()
{
    // The start point is added only if the last one differs, so closing twice adds no duplicate.
    if (!(x[n - 1] == x[0]) || !(y[n - 1] == y[0]))
        lineTo(x[0], y[0]);
    closed = 1;
}
