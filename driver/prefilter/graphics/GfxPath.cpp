// The current path.
#include "graphics/GfxPath.h"

#include "graphics/GfxSubpath.h"
#include "pdf/gmem.h"

GfxPath::GfxPath() { subpaths = static_cast<GfxSubpath**>(gmallocn(size, sizeof(GfxSubpath*))); }

GfxPath::GfxPath(int justMovedA, double firstXA, double firstYA, GfxSubpath** subpathsA, int nA, int sizeA)
    : justMoved(justMovedA), firstX(firstXA), firstY(firstYA), n(nA), size(sizeA)
{
    subpaths = static_cast<GfxSubpath**>(gmallocn(size, sizeof(GfxSubpath*)));
    for (int i = 0; i < n; ++i)
        subpaths[i] = subpathsA[i]->copy();
}

GfxPath::~GfxPath()
{
    for (int i = 0; i < n; ++i)
        delete subpaths[i];
    gfree(subpaths);
}

GfxPath* GfxPath::copy() const { return new GfxPath(justMoved, firstX, firstY, subpaths, n, size); }

void GfxPath::moveTo(double x, double y)
{
    justMoved = 1;
    firstX = x;
    firstY = y;
}

void GfxPath::startPending()
{
    if (!justMoved)
        return;
    if (n >= size) {
        size += growth;
        subpaths = static_cast<GfxSubpath**>(greallocn(subpaths, size, sizeof(GfxSubpath*)));
    }
    subpaths[n++] = new GfxSubpath(firstX, firstY);
    justMoved = 0;
}

void GfxPath::lineTo(double x, double y)
{
    startPending();
    // The interpreter refuses segments without a current point; this only keeps a stray call harmless.
    if (n == 0)
        return;
    subpaths[n - 1]->lineTo(x, y);
}

void GfxPath::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    startPending();
    if (n == 0)
        return;
    subpaths[n - 1]->curveTo(x1, y1, x2, y2, x3, y3);
}

void GfxPath::close()
{
    startPending();
    if (n == 0)
        return;
    subpaths[n - 1]->close();
}
