// The interpreter's painting with patterns: tiling cells over a clip (the path, or the outline of a
// stroke) and shading patterns drawn in pattern space.
#include "interpreter/Gfx.h"

#include "devices/PDFOut.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxPatternColorSpace.h"
#include "graphics/GfxState.h"
#include "graphics/GfxSubpath.h"
#include "interpreter/Clip.h"
#include "pdf/PrefilterError.h"

#include <cmath>
#include <memory>

namespace {

// a × b in the row-vector convention: a applies first.
void multiply(const double* a, const double* b, double* r)
{
    // A point is a row (x, y, 1), so only the last row picks up the translation of b. With a
    // moving by (5, 0) and b scaling by 2, r[4] is 5 * 2 + 0 * 0 + 0 = 10: the shift is scaled
    // too. r must be a different array from a and b, since their entries are read again after r[0]
    // is written.
    r[0] = a[0] * b[0] + a[1] * b[2];
    r[1] = a[0] * b[1] + a[1] * b[3];
    r[2] = a[2] * b[0] + a[3] * b[2];
    r[3] = a[2] * b[1] + a[3] * b[3];
    r[4] = a[4] * b[0] + a[5] * b[2] + b[4];
    r[5] = a[4] * b[1] + a[5] * b[3] + b[5];
}

// Inverts the affine matrix; det holds the reciprocal of the determinant, which therefore has to
// be non-zero. For a scale of 2 with a shift of (10, 0), det is 0.25, r[0] is 0.5 and r[4] is (0 -
// 2 * 10) * 0.25 = -5, so x = 10 goes back to 0. r must not be m itself.
void invert(const double* m, double* r)
{
    double det = 1 / (m[0] * m[3] - m[1] * m[2]);
    r[0] = m[3] * det;
    r[1] = -m[1] * det;
    r[2] = -m[2] * det;
    r[3] = m[0] * det;
    r[4] = (m[2] * m[5] - m[3] * m[4]) * det;
    r[5] = (m[1] * m[4] - m[0] * m[5]) * det;
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5)
// alone would turn -2.5 into -2.
double roundAway(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Rounds up from a fraction of 0.1 on, away from zero.
double roundStroke(double v) { return v >= 0 ? std::trunc(v + 0.9) : std::trunc(v - 0.9); }

} // namespace

// Text filled with a pattern comes with an empty path: the device already holds the glyphs as its clip,
// and clipping the state's box to an empty path would leave no cell to paint.
void Gfx::clipToPath(int eoFill)
{
    if (!m_state->getPath()->isPath())
        return;
    // The state and the device are clipped alike: doTilingCells takes the range of its cells from
    // the state's box, while the device does the actual cutting.
    m_state->clip();
    if (eoFill)
        m_out->eoClip(m_state);
    else
        m_out->clip(m_state);
}

void Gfx::doPatternFill(int eoFill) { paintPattern(m_state->getFillPattern(), eoFill, false); }
void Gfx::doPatternStrokeFill(int eoFill) { paintPattern(m_state->getStrokePattern(), eoFill, true); }

// The type number decides the cast, 1 for tiling and 2 for shading. No pattern, or a device that
// does not want non-text output, paints nothing and raises no error.
void Gfx::paintPattern(GfxPattern* pattern, int eoFill, bool stroke)
{
    if (!m_out->needNonText() || !pattern)
        return;
    switch (pattern->getType()) {
    case 1:
        if (stroke)
            doTilingPatternStrokeFill(static_cast<GfxTilingPattern*>(pattern), eoFill);
        else
            doTilingPatternFill(static_cast<GfxTilingPattern*>(pattern), eoFill);
        break;
    case 2:
        // A stroke with a shading pattern paints the path's interior.
        doShadingPatternFill(static_cast<GfxShadingPattern*>(pattern), eoFill);
        break;
    default:
        // The two messages differ only in the closing full stop, which the stroke's lacks.
        if (stroke)
            ThrowPrefilterError(-26, "Gfx:Unimplemented pattern type (%d) in fill", pattern->getType());
        ThrowPrefilterError(-26, "Gfx:Unimplemented pattern type (%d) in fill.", pattern->getType());
    }
}

// m1 takes pattern space to device space and ictm is the inverse of the current CTM. Their product
// m is what doForm1 can concatenate: m times the CTM gives m1 again, so the cells land where the
// pattern matrix puts them whatever the CTM is. The caller sets the clip first, because its box
// decides which cells are run.
void Gfx::doTilingCells(GfxTilingPattern* pattern, const double* m1, const double* ictm)
{
    double xMin, yMin, xMax, yMax;
    m_state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
    if (xMin > xMax || yMin > yMax)
        return;
    double m[6], imb[6];
    multiply(m1, ictm, m);
    invert(m1, imb);
    // All four corners are mapped back because m1 may rotate or skew. Under a turn of 45 degrees
    // two opposite corners of a square can map to the same x, and the range taken from them alone
    // would be empty.
    const double corners[4][2] = {{xMin, yMin}, {xMin, yMax}, {xMax, yMin}, {xMax, yMax}};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int k = 0; k < 4; ++k) {
        double x = corners[k][0] * imb[0] + corners[k][1] * imb[2] + imb[4];
        double y = corners[k][0] * imb[1] + corners[k][1] * imb[3] + imb[5];
        // The first corner starts the range; starting from the zeros above would pull the
        // pattern's origin into it and add cells outside the clip.
        if (k == 0) {
            x0 = x1 = x;
            y0 = y1 = y;
            continue;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // The sign of a step does not matter to the grid: steps of -20 and 20 put cells at the same
    // places.
    double xstep = std::fabs(pattern->getXStep()), ystep = std::fabs(pattern->getYStep());
    // A zero step has no cell grid; a grid beyond the cell bound is not painted.
    if (!(xstep > 0) || !(ystep > 0))
        return;
    const double* bbox = pattern->getBBox();
    // Cell i starts at bbox[0] + i * xstep, and the upper index is exclusive. With bbox[0] = 0, a
    // step of 10 and a range from 25 to 47, fi0 is 2 and fi1 is 5, so cells 2, 3 and 4 run,
    // starting at 20, 30 and 40.
    double fi0 = std::floor((x0 - bbox[0]) / xstep), fi1 = std::ceil((x1 - bbox[0]) / xstep);
    double fj0 = std::floor((y0 - bbox[1]) / ystep), fj1 = std::ceil((y1 - bbox[1]) / ystep);
    // Cell indices far out cannot be told apart in doubles: such a grid is not painted either.
    const double far = 1e15;
    // The test is written as a negation so that NaN fails it as well as infinity. What passes fits
    // a long long, which the casts below need.
    if (!(std::fabs(fi0) < far && std::fabs(fi1) < far && std::fabs(fj0) < far && std::fabs(fj1) < far))
        return;
    // The count is formed in doubles, so a huge grid cannot overflow before it is compared with
    // the bound.
    double cells = (fi1 - fi0) * (fj1 - fj0);
    if (cells <= 0 || cells > double(maxPatternCells))
        return;
    long long i0 = (long long)fi0, i1 = (long long)fi1, j0 = (long long)fj0, j1 = (long long)fj1;
    Object stream;
    pattern->getContentStream()->copy(&stream);
    // Frees the stream object on leaving the function, also when the content of a cell throws.
    struct Release {
        Object* object;
        ~Release() { object->free(); }
    } release{&stream};
    for (long long j = j0; j < j1; ++j) {
        for (long long i = i0; i < i1; ++i) {
            // The cell's offset goes through the linear part of m before the translation is added.
            // With m = [2 0 0 2 100 0], a step of 10 and i = 3, the x translation is 3 * 10 * 2 +
            // 100 = 160.
            double cell[6] = {m[0], m[1], m[2], m[3], i * xstep * m[0] + j * ystep * m[2] + m[4],
                i * xstep * m[1] + j * ystep * m[3] + m[5]};
            // Cells are not clipped one by one: a clip per cell would be written for every cell.
            doForm1(&stream, pattern->getResDict(), cell, nullptr, 0);
        }
    }
}

void Gfx::doTilingPatternFill(GfxTilingPattern* pattern, int eoFill)
{
    const double* pm = pattern->getMatrix();
    double m1[6], ictm[6];
    multiply(pm, m_baseMatrix, m1);
    // The test looks at the pattern's own matrix, not at the product. With pm[0] = 1 and a base
    // scale of 4.2 the entry becomes 4, while with pm[0] = 1.5 all six entries stay exact.
    if (pm[0] == std::trunc(pm[0]))
        for (double& v : m1)
            v = roundAway(v);
    invert(m_state->getCTM(), ictm);

    // The path is cleared for the cells, so a copy is kept here and handed back to the state after
    // the restore.
    std::unique_ptr<GfxPath> savedPath(m_state->getPath()->copy());
    saveState();
    GfxColorSpace* fillSpace = m_state->getFillColorSpace();
    GfxColorSpace* under = fillSpace->getMode() == csPattern ? static_cast<GfxPatternColorSpace*>(fillSpace)->getUnder()
                                                             : nullptr;
    // Cells of paint type 2 carry no colour of their own: they use the current colour, read in the
    // space under the Pattern space. Other cells start in device gray and set their colours
    // themselves.
    if (pattern->getPaintType() == 2 && under) {
        m_state->setFillColorSpace(under->copy());
        m_state->setStrokeColorSpace(m_state->getFillColorSpace()->copy());
        m_state->setStrokeColor(m_state->getFillColor());
    } else {
        m_state->setFillColorSpace(new GfxDeviceGrayColorSpace());
        m_state->setStrokeColorSpace(new GfxDeviceGrayColorSpace());
    }
    // With the pattern still set, text inside a cell would reach doWholeString, find it there and
    // start tiling again.
    m_state->setFillPattern(nullptr);
    m_out->updateFillColor(m_state);
    m_state->setStrokePattern(nullptr);
    m_out->updateStrokeColor(m_state);
    m_state->setLineWidth(1);
    m_out->updateLineWidth(m_state);
    m_state->setLineCap(0);
    m_state->setFillOpacity(1);
    m_state->setStrokeOpacity(1);
    // The clip comes after saveState, so that the restore below takes it away again.
    clipToPath(eoFill);
    m_state->clearPath();
    // The pattern object belongs to the outer state, which stays alive while the cells run.
    doTilingCells(pattern, m1, ictm);
    restoreState();
    m_state->setPath(savedPath.release());
    // The device was given the cells' colours and line width above, so it is told the outer values
    // again.
    m_out->updateFillColor(m_state);
    m_out->updateStrokeColor(m_state);
    m_out->updateLineWidth(m_state);
}

void Gfx::doTilingPatternStrokeFill(GfxTilingPattern* pattern, int eoFill)
{
    // These are read before the line width is set to 1 for the cells; the outline further down
    // needs the stroke's own values.
    double lineWidth = m_state->getLineWidth(), miterLimit = m_state->getMiterLimit();
    int lineJoin = m_state->getLineJoin(), lineCap = m_state->getLineCap();
    const double* pm = pattern->getMatrix();
    double m1[6], ictm[6];
    multiply(pm, m_baseMatrix, m1);
    // Here the rounding is applied whatever the pattern matrix holds: an entry of 0.25 becomes 1,
    // while 2.05 stays at 2.
    for (double& v : m1)
        v = roundStroke(v);
    invert(m_state->getCTM(), ictm);

    std::unique_ptr<GfxPath> savedPath(m_state->getPath()->copy());
    saveState();
    GfxColorSpace* strokeSpace = m_state->getStrokeColorSpace();
    GfxColorSpace* under = strokeSpace->getMode() == csPattern
        ? static_cast<GfxPatternColorSpace*>(strokeSpace)->getUnder()
        : nullptr;
    if (pattern->getPaintType() == 2 && under) {
        m_state->setFillColorSpace(under->copy());
        // under belongs to the stroke space being replaced, so the fill space takes its copy first
        // and this copy is made before the replacement.
        m_state->setStrokeColorSpace(under->copy());
    } else {
        m_state->setFillColorSpace(new GfxDeviceGrayColorSpace());
        m_state->setStrokeColorSpace(new GfxDeviceGrayColorSpace());
    }
    m_state->setFillPattern(nullptr);
    m_out->updateFillColor(m_state);
    m_state->setStrokePattern(nullptr);
    m_out->updateStrokeColor(m_state);
    m_state->setLineWidth(1);
    m_out->updateLineWidth(m_state);

    bool paint = true;
    int clipRule = eoFill;
    GfxPath* path = m_state->getPath();
    if (path->getNumSubpaths() == 1) {
        GfxSubpath* sub = path->getSubpath(0);
        Clip clipper;
        _PolyStorage* points = Clip::newPolyStorage(1024);
        Clip::addPoint(points, sub->getX(0), sub->getY(0));
        for (int k = 1; k < sub->getNumPoints();) {
            // The flag on point k marks two control points followed by an end point, with k - 1 as
            // the start. A flag at point 1 consumes points 1 to 3, and k goes on to 4. A curve cut
            // short by the end of the subpath is added as plain corners instead of being read past
            // the end.
            if (sub->getCurve(k) && k + 2 < sub->getNumPoints()) {
                clipper.doCurve(points, sub->getX(k - 1), sub->getY(k - 1), sub->getX(k), sub->getY(k),
                    sub->getX(k + 1), sub->getY(k + 1), sub->getX(k + 2), sub->getY(k + 2));
                k += 3;
            } else {
                Clip::addPoint(points, sub->getX(k), sub->getY(k));
                ++k;
            }
        }
        long long last = points->count - 1;
        // Closed means that the first and last points are exactly equal; a subpath that only comes
        // near its start counts as open.
        int closed = points->points[0][0] == points->points[last][0] && points->points[0][1] == points->points[last][1];
        _PolyStorage* outline = clipper.StrokePattern(points, lineWidth, miterLimit, lineJoin, lineCap, closed);
        m_state->clearPath();
        if (outline->count > 0) {
            m_state->moveTo(outline->points[0][0], outline->points[0][1]);
            for (long long k = 1; k < outline->count; ++k)
                m_state->lineTo(outline->points[k][0], outline->points[k][1]);
            m_state->closePath();
        } else {
            // Without an outline there is no area to paint, and going on would clip with an empty
            // path.
            paint = false;
        }
        // The outline is clipped by the nonzero rule whatever the caller asked for: where it
        // overlaps itself, even-odd would leave holes.
        clipRule = 0;
        Clip::freePolyStorage(outline);
        Clip::freePolyStorage(points);
    }
    if (paint) {
        m_state->clip();
        if (clipRule)
            m_out->eoClip(m_state);
        else
            m_out->clip(m_state);
        m_state->clearPath();
        doTilingCells(pattern, m1, ictm);
    }
    restoreState();
    m_state->setPath(savedPath.release());
}

void Gfx::doShadingPatternFill(GfxShadingPattern* pattern, int eoFill)
{
    GfxShading* shading = pattern->getShading();
    std::unique_ptr<GfxPath> savedPath(m_state->getPath()->copy());
    saveState();
    if (shading->getHasBBox()) {
        double xMin, yMin, xMax, yMax;
        shading->getBBox(&xMin, &yMin, &xMax, &yMax);
        m_state->clearPath();
        addRectangle(xMin, yMin, xMax, yMax);
        m_state->clip();
        m_out->clip(m_state);
        // The state gets a second copy, because savedPath is still needed to put the path back at
        // the end.
        m_state->setPath(savedPath->copy());
    }
    clipToPath(eoFill);
    m_state->setFillColorSpace(shading->getColorSpace()->copy());
    // The background fills the current path, so it has to come before clearPath and before the CTM
    // changes to pattern space.
    if (shading->getHasBackground()) {
        m_state->setFillColor(shading->getBackground());
        m_out->updateFillColor(m_state);
        m_out->fill(m_state);
    }
    m_state->clearPath();
    double m[6], inv[6], r[6];
    multiply(pattern->getMatrix(), m_baseMatrix, m);
    invert(m_state->getCTM(), inv);
    // r is chosen so that r times the CTM equals the pattern matrix times the base matrix. With an
    // identity pattern matrix, a base scale of 4 and a CTM scale of 2, r scales by 2, and
    // concatenating it gives 4.
    multiply(m, inv, r);
    m_state->concatCTM(r[0], r[1], r[2], r[3], r[4], r[5]);
    m_out->updateCTM(m_state, r[0], r[1], r[2], r[3], r[4], r[5]);
    fillShading(shading);
    restoreState();
    m_state->setPath(savedPath.release());
}
