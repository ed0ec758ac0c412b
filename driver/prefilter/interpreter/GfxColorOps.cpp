// The interpreter's colour operators and its painting of function-based, axial and radial shadings as
// flat-coloured polygons.
#include "interpreter/Gfx.h"

#include "devices/PDFOut.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxState.h"
#include "pdf/GfxResources.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kShadingMaxDepth = 6;
constexpr int kAxialSplits = 256;
constexpr int kColorDelta = gfxColorComp1 / 256;

bool sameColor(const GfxColor* a, const GfxColor* b, int nComps)
{
    for (int i = 0; i < nComps; ++i)
        if (std::abs(a->c[i] - b->c[i]) > kColorDelta)
            return false;
    return true;
}

void setComponents(GfxColor* color, Object args[], int count)
{
    clearColor(color);
    for (int i = 0; i < count && i < gfxColorMaxComps; ++i)
        if (args[i].isNum())
            color->c[i] = dblToCol(args[i].getNum());
}

} // namespace

void Gfx::setColorSide(bool stroke, bool dropPattern, GfxColorSpace* space, const GfxColor* color)
{
    if (dropPattern) {
        if (stroke)
            m_state->setStrokePattern(nullptr);
        else
            m_state->setFillPattern(nullptr);
    }
    if (space) {
        if (stroke)
            m_state->setStrokeColorSpace(space);
        else
            m_state->setFillColorSpace(space);
    }
    if (stroke) {
        m_state->setStrokeColor(color);
        m_out->updateStrokeColor(m_state);
    } else {
        m_state->setFillColor(color);
        m_out->updateFillColor(m_state);
    }
}

void Gfx::setDeviceColor(bool stroke, GfxColorSpace* space, Object args[])
{
    GfxColor color;
    setComponents(&color, args, space->getNComps());
    setColorSide(stroke, true, space, &color);
}

void Gfx::opSetFillGray(Object args[], int) { setDeviceColor(false, new GfxDeviceGrayColorSpace(), args); }
void Gfx::opSetStrokeGray(Object args[], int) { setDeviceColor(true, new GfxDeviceGrayColorSpace(), args); }
void Gfx::opSetFillCMYKColor(Object args[], int) { setDeviceColor(false, new GfxDeviceCMYKColorSpace(), args); }
void Gfx::opSetStrokeCMYKColor(Object args[], int) { setDeviceColor(true, new GfxDeviceCMYKColorSpace(), args); }
void Gfx::opSetFillRGBColor(Object args[], int) { setDeviceColor(false, new GfxDeviceRGBColorSpace(), args); }
void Gfx::opSetStrokeRGBColor(Object args[], int) { setDeviceColor(true, new GfxDeviceRGBColorSpace(), args); }

void Gfx::setColorSpace(bool stroke, Object* name)
{
    // The pattern goes before the lookup, whose errors end the page.
    if (stroke)
        m_state->setStrokePattern(nullptr);
    else
        m_state->setFillPattern(nullptr);
    GfxColorSpace* space;
    {
        // The named resource, else the name itself (the device spaces, Pattern).
        ScopedObject obj;
        m_res->LookupColorSpace(name->getName(), obj.get());
        space = GfxColorSpace::parse(obj->isNull() ? name : obj.get());
    }
    if (!space)
        ThrowPrefilterError(-3, "%s", stroke ? "Gfx:Bad color space (stroke)." : "Gfx:Bad color space (fill).");
    // All components 0: the space's own default colour is not used.
    GfxColor color;
    clearColor(&color);
    setColorSide(stroke, false, space, &color);
}

void Gfx::opSetFillColorSpace(Object args[], int) { setColorSpace(false, &args[0]); }
void Gfx::opSetStrokeColorSpace(Object args[], int) { setColorSpace(true, &args[0]); }

void Gfx::opSetFillColor(Object args[], int numArgs)
{
    GfxColor color;
    setComponents(&color, args, numArgs);
    setColorSide(false, true, nullptr, &color);
}

void Gfx::opSetStrokeColor(Object args[], int numArgs)
{
    GfxColor color;
    setComponents(&color, args, numArgs);
    setColorSide(true, true, nullptr, &color);
}

void Gfx::setColorN(bool stroke, Object args[], int numArgs)
{
    GfxColor color;
    GfxColorSpace* space = stroke ? m_state->getStrokeColorSpace() : m_state->getFillColorSpace();
    if (space->getMode() != csPattern) {
        setComponents(&color, args, numArgs);
        setColorSide(stroke, true, nullptr, &color);
        return;
    }
    if (numArgs > 1) {
        setComponents(&color, args, numArgs - 1);
        setColorSide(stroke, false, nullptr, &color);
    }
    if (numArgs == 0 || !args[numArgs - 1].isName())
        return;
    // An unknown name leaves the pattern in place.
    if (GfxPattern* pattern = m_res->LookupPattern(args[numArgs - 1].getName())) {
        if (stroke)
            m_state->setStrokePattern(pattern);
        else
            m_state->setFillPattern(pattern);
    }
}

void Gfx::opSetFillColorN(Object args[], int numArgs) { setColorN(false, args, numArgs); }
void Gfx::opSetStrokeColorN(Object args[], int numArgs) { setColorN(true, args, numArgs); }

// Shading fills.

void Gfx::fillShading(GfxShading* shading)
{
    switch (shading->getType()) {
    case 1:
        doFunctionShFill(static_cast<GfxFunctionShading*>(shading));
        break;
    case 2:
        doAxialShFill(static_cast<GfxAxialShading*>(shading));
        break;
    case 3:
        doRadialShFill(static_cast<GfxRadialShading*>(shading));
        break;
    default:
        // Mesh shadings are not painted by this interpreter.
        break;
    }
}

void Gfx::opShFill(Object args[], int)
{
    if (contentHidden())
        return;
    std::unique_ptr<GfxShading> shading(m_res->LookupShading(args[0].getName()));
    if (!shading)
        return;
    std::unique_ptr<GfxPath> savedPath(m_state->getPath()->copy());
    saveState();
    // The bands are built from an empty path; the outer path comes back afterwards.
    m_state->clearPath();
    if (shading->getHasBBox()) {
        double xMin, yMin, xMax, yMax;
        shading->getBBox(&xMin, &yMin, &xMax, &yMax);
        addRectangle(xMin, yMin, xMax, yMax);
        m_state->clip();
        m_out->clip(m_state);
        m_state->clearPath();
    }
    m_state->setFillColorSpace(shading->getColorSpace()->copy());
    fillShading(shading.get());
    restoreState();
    m_state->setPath(savedPath.release());
}

namespace {

struct AxialGeometry {
    double x0, y0, dx, dy;
    bool dxZero, dyZero;
    double xMin, yMin, xMax, yMax;

    // The band edge across the axis at parameter s, clipped by one pair of box edges.
    void edge(double s, double* ax, double* ay, double* bx, double* by) const
    {
        double tx = x0 + s * dx, ty = y0 + s * dy;
        double u0, u1;
        if (dxZero) {
            u0 = (xMin - tx) / -dy;
            u1 = (xMax - tx) / -dy;
        } else if (dyZero) {
            u0 = (yMin - ty) / dx;
            u1 = (yMax - ty) / dx;
        } else if (dy / dx < 0) {
            u0 = (yMin - ty) / dx;
            u1 = (yMax - ty) / dx;
        } else {
            u0 = (xMin - tx) / -dy;
            u1 = (xMax - tx) / -dy;
        }
        double uMin = std::min(u0, u1), uMax = std::max(u0, u1);
        *ax = tx - uMin * dy;
        *ay = ty + uMin * dx;
        *bx = tx - uMax * dy;
        *by = ty + uMax * dx;
    }
};

} // namespace

void Gfx::doAxialShFill(GfxAxialShading* shading)
{
    AxialGeometry g{};
    m_state->getUserClipBBox(&g.xMin, &g.yMin, &g.xMax, &g.yMax);
    double x1, y1;
    shading->getCoords(&g.x0, &g.y0, &x1, &y1);
    g.dx = x1 - g.x0;
    g.dy = y1 - g.y0;
    g.dxZero = std::fabs(g.dx) < 0.01;
    g.dyZero = std::fabs(g.dy) < 0.01;
    double t0 = shading->getDomain0(), t1 = shading->getDomain1();
    int nComps = shading->getColorSpace()->getNComps();
    auto colorAt = [&](double s, GfxColor* color) {
        double t = s < 0 ? t0 : s > 1 ? t1 : t0 + (t1 - t0) * s;
        shading->getColor(t, color);
    };

    if (g.dxZero && g.dyZero) {
        // No usable axis: the clip region takes the colour at the start.
        GfxColor color;
        colorAt(0, &color);
        m_state->setFillColor(&color);
        m_out->updateFillColor(m_state);
        addRectangle(g.xMin, g.yMin, g.xMax, g.yMax);
        m_out->fill(m_state);
        m_state->clearPath();
        return;
    }

    double tMin, tMax;
    {
        double mul = 1 / (g.dx * g.dx + g.dy * g.dy);
        const double corners[4][2] = {{g.xMin, g.yMin}, {g.xMin, g.yMax}, {g.xMax, g.yMin}, {g.xMax, g.yMax}};
        tMin = tMax = ((corners[0][0] - g.x0) * g.dx + (corners[0][1] - g.y0) * g.dy) * mul;
        for (int k = 1; k < 4; ++k) {
            double t = ((corners[k][0] - g.x0) * g.dx + (corners[k][1] - g.y0) * g.dy) * mul;
            if (k == 1) {
                tMin = std::min(tMin, t);
                tMax = std::max(tMax, t);
            } else if (t < tMin) {
                tMin = t;
            } else if (t > tMax) {
                tMax = t;
            }
        }
        if (tMin < 0 && !shading->getExtend0())
            tMin = 0;
        if (tMax > 1 && !shading->getExtend1())
            tMax = 1;
    }

    double ta[kAxialSplits + 1];
    int next[kAxialSplits + 1];
    ta[0] = tMin;
    next[0] = kAxialSplits / 2;
    ta[kAxialSplits / 2] = (tMin + tMax) / 2;
    next[kAxialSplits / 2] = kAxialSplits;
    ta[kAxialSplits] = tMax;

    GfxColor color0, color1;
    colorAt(tMin, &color0);
    clearColor(&color1);
    double ax0, ay0, ax1, ay1;
    g.edge(tMin, &ax0, &ay0, &ax1, &ay1);
    int i = 0;
    while (i < kAxialSplits) {
        int j = next[i];
        while (j > i + 1) {
            colorAt(ta[j], &color1);
            if (sameColor(&color0, &color1, nComps))
                break;
            int k = (i + j) / 2;
            ta[k] = (ta[i] + ta[j]) / 2;
            next[i] = k;
            next[k] = j;
            j = k;
        }
        for (int c = 0; c < nComps; ++c)
            color0.c[c] = (color0.c[c] + color1.c[c]) / 2;
        double bx0, by0, bx1, by1;
        g.edge(ta[j], &bx0, &by0, &bx1, &by1);
        m_state->setFillColor(&color0);
        m_out->updateFillColor(m_state);
        m_state->moveTo(ax0, ay0);
        m_state->lineTo(ax1, ay1);
        m_state->lineTo(bx1, by1);
        m_state->lineTo(bx0, by0);
        m_state->closePath();
        m_out->fill(m_state);
        m_state->clearPath();
        color0 = color1;
        ax0 = bx0, ay0 = by0, ax1 = bx1, ay1 = by1;
        i = next[i];
    }
}

namespace {

// A regular n-gon around (x, y), clockwise when `reverse`.
void addCircle(GfxState* state, double x, double y, double r, int n, bool reverse)
{
    state->moveTo(x + r, y);
    for (int k = 1; k < n; ++k) {
        double angle = (reverse ? -1 : 1) * k * 2 * M_PI / n;
        state->lineTo(x + r * std::cos(angle), y + r * std::sin(angle));
    }
    state->closePath();
}

} // namespace

void Gfx::doRadialShFill(GfxRadialShading* shading)
{
    double x0, y0, r0, x1, y1, r1;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    double t0 = shading->getDomain0(), t1 = shading->getDomain1();
    int nComps = shading->getColorSpace()->getNComps();

    bool enclosed = false;
    double theta = 0, sz = 0;
    if (x0 == x1 && y0 == y1) {
        enclosed = true;
    } else if (r0 == r1) {
        enclosed = false;
    } else {
        sz = -r0 / (r1 - r0);
        double xz = x0 + sz * (x1 - x0), yz = y0 + sz * (y1 - y0);
        double dist2 = (xz - x0) * (xz - x0) + (yz - y0) * (yz - y0);
        enclosed = dist2 <= r0 * r0;
        double ratio = r0 / std::sqrt(dist2);
        theta = std::asin(std::clamp(ratio, -1.0, 1.0));
        if (r0 > r1)
            theta = -theta;
    }
    double alpha = enclosed ? 0 : std::atan2(y1 - y0, x1 - x0);

    double xMin, yMin, xMax, yMax;
    m_state->getUserClipBBox(&xMin, &yMin, &xMax, &yMax);
    double sMin, sMax;
    if (enclosed) {
        sMin = 0;
        sMax = 1;
    } else {
        sMin = 1;
        sMax = 0;
        double dx = x1 - x0, dy = y1 - y0, dr = r1 - r0;
        // x(s) ± r(s) = edge, y(s) ± r(s) = edge.
        const double coeffs[4][3] = {
            {dx + dr, xMin - x0 - r0, 0}, {dx - dr, xMax - x0 + r0, 0}, {dy + dr, yMin - y0 - r0, 0},
            {dy - dr, yMax - y0 + r0, 0}};
        for (const auto& c : coeffs) {
            if (c[0] == 0)
                continue;
            double s = c[1] / c[0];
            if (s < sMin)
                sMin = s;
            else if (s > sMax)
                sMax = s;
        }
        if (r0 < r1 && sMin < sz)
            sMin = sz;
        else if (r0 > r1 && sMax > sz)
            sMax = sz;
        if (sMin < 0 && !shading->getExtend0())
            sMin = 0;
        if (sMax > 1 && !shading->getExtend1())
            sMax = 1;
    }

    const double* ctm = m_state->getCTM();
    double t = std::max({std::fabs(ctm[0]), std::fabs(ctm[1]), std::fabs(ctm[2]), std::fabs(ctm[3])})
        * std::max(std::fabs(r0), std::fabs(r1));
    int n = 3;
    if (t >= 1) {
        double sides = M_PI / std::acos(1 - 0.1 / t);
        n = std::isfinite(sides) ? int(std::clamp(sides, 3.0, 200.0)) : 200;
    }

    auto colorAt = [&](double s, GfxColor* color) {
        double tt = std::clamp(t0 + s * (t1 - t0), std::min(t0, t1), std::max(t0, t1));
        shading->getColor(tt, color);
    };
    auto circleAt = [&](double s, double* x, double* y, double* r) {
        *x = x0 + s * (x1 - x0);
        *y = y0 + s * (y1 - y0);
        *r = r0 + s * (r1 - r0);
    };

    int ia = 0;
    double sa = sMin;
    GfxColor colorA, colorB;
    colorAt(sa, &colorA);
    double xa, ya, ra;
    circleAt(sa, &xa, &ya, &ra);
    while (ia < 256) {
        int ib = 256;
        double sb = sMax;
        colorAt(sb, &colorB);
        while (ib - ia > 1) {
            if (sameColor(&colorA, &colorB, nComps) && ib < 256)
                break;
            ib = (ia + ib) / 2;
            sb = sMin + (double(ib) / 256) * (sMax - sMin);
            colorAt(sb, &colorB);
        }
        double xb, yb, rb;
        circleAt(sb, &xb, &yb, &rb);
        for (int c = 0; c < nComps; ++c)
            colorA.c[c] = (colorA.c[c] + colorB.c[c]) / 2;
        m_state->setFillColor(&colorA);
        m_out->updateFillColor(m_state);
        if (enclosed) {
            addCircle(m_state, xa, ya, ra, n, false);
            addCircle(m_state, xb, yb, rb, n, true);
        } else {
            double start = alpha + theta + M_PI / 2;
            m_state->moveTo(xa + ra * std::cos(start), ya + ra * std::sin(start));
            for (int k = 0; k < n; ++k) {
                double angle = alpha + theta + M_PI / 2 - (double(k) / n) * (2 * theta + M_PI);
                m_state->lineTo(xb + rb * std::cos(angle), yb + rb * std::sin(angle));
            }
            for (int k = 0; k < n; ++k) {
                double angle = alpha - theta - M_PI / 2 + (double(k) / n) * (2 * theta - M_PI);
                m_state->lineTo(xa + ra * std::cos(angle), ya + ra * std::sin(angle));
            }
            m_state->closePath();
            m_state->moveTo(xa + ra * std::cos(start), ya + ra * std::sin(start));
            for (int k = 0; k < n; ++k) {
                double angle = alpha + theta + M_PI / 2 + (double(k) / n) * (M_PI - 2 * theta);
                m_state->lineTo(xb + rb * std::cos(angle), yb + rb * std::sin(angle));
            }
            for (int k = 0; k < n; ++k) {
                double angle = alpha - theta - M_PI / 2 + (double(k) / n) * (2 * theta + M_PI);
                m_state->lineTo(xa + ra * std::cos(angle), ya + ra * std::sin(angle));
            }
            m_state->closePath();
        }
        m_out->fill(m_state);
        m_state->clearPath();
        colorA = colorB;
        xa = xb, ya = yb, ra = rb;
        ia = ib;
    }

    if (!enclosed)
        return;
    bool ext0 = shading->getExtend0(), ext1 = shading->getExtend1();
    if ((ext0 && r0 <= r1) || (ext1 && r1 < r0)) {
        GfxColor color;
        bool first = r0 <= r1;
        shading->getColor(first ? t0 : t1, &color);
        m_state->setFillColor(&color);
        m_out->updateFillColor(m_state);
        addCircle(m_state, first ? x0 : x1, first ? y0 : y1, first ? r0 : r1, n, false);
        m_out->fill(m_state);
        m_state->clearPath();
    }
    if ((ext0 && r0 > r1) || (ext1 && r1 >= r0)) {
        GfxColor color;
        bool first = r0 > r1;
        shading->getColor(first ? t0 : t1, &color);
        m_state->setFillColor(&color);
        m_out->updateFillColor(m_state);
        m_state->moveTo(xMin, yMin);
        m_state->lineTo(xMin, yMax);
        m_state->lineTo(xMax, yMax);
        m_state->lineTo(xMax, yMin);
        m_state->closePath();
        addCircle(m_state, first ? x0 : x1, first ? y0 : y1, first ? r0 : r1, n, false);
        m_out->fill(m_state);
        m_state->clearPath();
    }
}

void Gfx::doFunctionShFill(GfxFunctionShading* shading)
{
    double x0, y0, x1, y1;
    shading->getDomain(&x0, &y0, &x1, &y1);
    GfxColor colors[4];
    shading->getColor(x0, y0, &colors[0]);
    shading->getColor(x0, y1, &colors[1]);
    shading->getColor(x1, y0, &colors[2]);
    shading->getColor(x1, y1, &colors[3]);
    doFunctionShFill1(shading, x0, y0, x1, y1, colors, 0);
}

void Gfx::doFunctionShFill1(GfxFunctionShading* shading, double x0, double y0, double x1, double y1,
    GfxColor* colors, int depth)
{
    int nComps = shading->getColorSpace()->getNComps();
    bool uniform = true;
    for (int i = 0; i < 4 && uniform; ++i)
        uniform = sameColor(&colors[i], &colors[(i + 1) & 3], nComps);
    double xM = 0.5 * (x0 + x1), yM = 0.5 * (y0 + y1);
    if ((uniform && depth > 0) || depth == kShadingMaxDepth) {
        GfxColor color;
        shading->getColor(xM, yM, &color);
        m_state->setFillColor(&color);
        m_out->updateFillColor(m_state);
        const double* m = shading->getMatrix();
        auto to = [m](double x, double y, double* tx, double* ty) {
            *tx = x * m[0] + y * m[2] + m[4];
            *ty = x * m[1] + y * m[3] + m[5];
        };
        double px, py;
        to(x0, y0, &px, &py);
        m_state->moveTo(px, py);
        to(x1, y0, &px, &py);
        m_state->lineTo(px, py);
        to(x1, y1, &px, &py);
        m_state->lineTo(px, py);
        to(x0, y1, &px, &py);
        m_state->lineTo(px, py);
        m_state->closePath();
        m_out->fill(m_state);
        m_state->clearPath();
        return;
    }
    // Colours at the left, right, bottom and top midpoints and the centre.
    GfxColor c0M, c1M, cM0, cM1, cMM;
    shading->getColor(x0, yM, &c0M);
    shading->getColor(x1, yM, &c1M);
    shading->getColor(xM, y0, &cM0);
    shading->getColor(xM, y1, &cM1);
    shading->getColor(xM, yM, &cMM);
    GfxColor quad[4];
    quad[0] = colors[0], quad[1] = c0M, quad[2] = cM0, quad[3] = cMM;
    doFunctionShFill1(shading, x0, y0, xM, yM, quad, depth + 1);
    quad[0] = c0M, quad[1] = colors[1], quad[2] = cMM, quad[3] = cM1;
    doFunctionShFill1(shading, x0, yM, xM, y1, quad, depth + 1);
    quad[0] = cM0, quad[1] = cMM, quad[2] = colors[2], quad[3] = c1M;
    doFunctionShFill1(shading, xM, y0, x1, yM, quad, depth + 1);
    quad[0] = cMM, quad[1] = cM1, quad[2] = c1M, quad[3] = colors[3];
    doFunctionShFill1(shading, xM, yM, x1, y1, quad, depth + 1);
}
