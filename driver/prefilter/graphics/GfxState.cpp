// The graphics state.
#include "graphics/GfxState.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxSubpath.h"
#include "pdf/Array.h"
#include "pdf/PDFRectangle.h"
#include "pdf/ScopedObject.h"
#include "pdf/gmem.h"

#include <algorithm>
#include <cstring>

// Holds the drawing parameters that content operators change, and maps user space to device space
// through the CTM. States form a chain: save puts a deep copy on top, and restore deletes the top
// and returns the one beneath. Path operators update the current point and the path together, and
// clip later runs the path's points through the CTM to shrink the clip box. Colour spaces,
// patterns, the path and the dash array belong to one state each, so setters delete what they
// replace; the font pointer is merely borrowed. This table serves parseBlendMode.
const GfxBlendModeInfo gfxBlendModeNames[17] = {
    {"Normal", gfxBlendNormal},
    {"Compatible", gfxBlendNormal},
    {"Multiply", gfxBlendMultiply},
    {"Screen", gfxBlendScreen},
    {"Overlay", gfxBlendOverlay},
    {"Darken", gfxBlendDarken},
    {"Lighten", gfxBlendLighten},
    {"ColorDodge", gfxBlendColorDodge},
    {"ColorBurn", gfxBlendColorBurn},
    {"HardLight", gfxBlendHardLight},
    {"SoftLight", gfxBlendSoftLight},
    {"Difference", gfxBlendDifference},
    {"Exclusion", gfxBlendExclusion},
    {"Hue", gfxBlendHue},
    {"Saturation", gfxBlendSaturation},
    {"Color", gfxBlendColor},
    {"Luminosity", gfxBlendLuminosity},
};

GfxState::GfxState(const PDFRectangle* pageBox, int rotate, int upsideDown)
    : px1(pageBox->x1), py1(pageBox->y1), px2(pageBox->x2), py2(pageBox->y2)
{
    auto setMatrix = [this](double a, double b, double c, double d, double e, double f) {
        ctm[0] = a, ctm[1] = b, ctm[2] = c, ctm[3] = d, ctm[4] = e, ctm[5] = f;
    };
    // Each matrix moves the rotated box so that its lower corner lands on the origin. For a box
    // from (0, 0) to (612, 792), rotate 90 without upsideDown maps (0, 0) to (0, 612) and (612,
    // 792) to (792, 0), giving a page 792 wide and 612 high.
    if (rotate == 90) {
        // The box's y range becomes the device's x range and its x range the device's y range.
        if (upsideDown)
            setMatrix(0, 1, 1, 0, -py1, -px1);
        else
            setMatrix(0, -1, 1, 0, -py1, px2);
        pageWidth = py2 - py1;
        pageHeight = px2 - px1;
    } else if (rotate == 180) {
        if (upsideDown)
            setMatrix(-1, 0, 0, 1, px2, -py1);
        else
            setMatrix(-1, 0, 0, -1, px2, py2);
        pageWidth = px2 - px1;
        pageHeight = py2 - py1;
    } else if (rotate == 270) {
        if (upsideDown)
            setMatrix(0, -1, -1, 0, py2, px2);
        else
            setMatrix(0, 1, -1, 0, py2, -px1);
        pageWidth = py2 - py1;
        pageHeight = px2 - px1;
    } else {
        if (upsideDown)
            setMatrix(1, 0, 0, -1, -px1, py2);
        else
            setMatrix(1, 0, 0, 1, -px1, -py1);
        pageWidth = px2 - px1;
        pageHeight = py2 - py1;
    }

    fillColorSpace = new GfxDeviceGrayColorSpace();
    strokeColorSpace = new GfxDeviceGrayColorSpace();
    clearColor(&fillColor);
    clearColor(&strokeColor);
    path = new GfxPath();
    // The clip box starts as the whole page in device space, which is why it uses the rotated
    // width and height and not the page box.
    clipXMin = 0;
    clipYMin = 0;
    clipXMax = pageWidth;
    clipYMax = pageHeight;
}

// Fields are copied by hand, so a new member must be added here as well. Without that, the copy
// silently gets the member's default, or an indeterminate value if it has none, and the setting is
// lost at the next save.
GfxState::GfxState(const GfxState* state)
{
    std::memcpy(ctm, state->ctm, sizeof ctm);
    px1 = state->px1, py1 = state->py1, px2 = state->px2, py2 = state->py2;
    pageWidth = state->pageWidth, pageHeight = state->pageHeight;
    fillColorSpace = state->fillColorSpace ? state->fillColorSpace->copy() : nullptr;
    strokeColorSpace = state->strokeColorSpace ? state->strokeColorSpace->copy() : nullptr;
    fillColor = state->fillColor;
    strokeColor = state->strokeColor;
    fillPattern = state->fillPattern ? state->fillPattern->copy() : nullptr;
    strokePattern = state->strokePattern ? state->strokePattern->copy() : nullptr;
    blendMode = state->blendMode;
    fillOpacity = state->fillOpacity;
    strokeOpacity = state->strokeOpacity;
    lineWidth = state->lineWidth;
    lineDashLength = state->lineDashLength;
    lineDashStart = state->lineDashStart;
    // The array is duplicated because each state frees its own. With an empty dash, lineDash keeps
    // its null initialiser.
    if (lineDashLength > 0 && state->lineDash) {
        lineDash = static_cast<double*>(gmallocn(lineDashLength, sizeof(double)));
        std::memcpy(lineDash, state->lineDash, std::size_t(lineDashLength) * sizeof(double));
    }
    flatness = state->flatness;
    lineJoin = state->lineJoin;
    lineCap = state->lineCap;
    miterLimit = state->miterLimit;
    font = state->font;
    fontSize = state->fontSize;
    std::memcpy(textMat, state->textMat, sizeof textMat);
    charSpace = state->charSpace;
    wordSpace = state->wordSpace;
    horizScaling = state->horizScaling;
    leading = state->leading;
    rise = state->rise;
    render = state->render;
    path = state->path->copy();
    curX = state->curX, curY = state->curY;
    lineX = state->lineX, lineY = state->lineY;
    clipXMin = state->clipXMin, clipYMin = state->clipYMin;
    clipXMax = state->clipXMax, clipYMax = state->clipYMax;
    lastClipXMin = state->lastClipXMin, lastClipYMin = state->lastClipYMin;
    lastClipXMax = state->lastClipXMax, lastClipYMax = state->lastClipYMax;
    // A copy must not own the source's chain, or both destructors would delete it; save links the
    // chain afterwards.
    saved = nullptr;
}

GfxState::~GfxState()
{
    delete fillColorSpace;
    delete strokeColorSpace;
    delete fillPattern;
    delete strokePattern;
    gfree(lineDash);
    delete path;
    // The chain beneath is deleted level by level here, not by recursion, so a deep `q` nesting cannot
    // exhaust the stack.
    GfxState* below = saved;
    saved = nullptr;
    while (below) {
        GfxState* next = below->saved;
        // Detaching each state before deleting it leaves its destructor no chain to walk, so the
        // nesting never goes deeper than one call.
        below->saved = nullptr;
        delete below;
        below = next;
    }
}

GfxState* GfxState::save()
{
    GfxState* state = copy();
    // From here the new state owns this one, so the caller must delete only the returned state.
    state->saved = this;
    return state;
}

GfxState* GfxState::restore()
{
    if (!saved)
        return this;
    GfxState* oldState = saved;
    oldState->curX = curX;
    oldState->curY = curY;
    oldState->lineX = lineX;
    oldState->lineY = lineY;
    // Must be cleared before the delete, since the destructor would otherwise free the state about
    // to be returned.
    saved = nullptr;
    delete this;
    return oldState;
}

void GfxState::clampCTM()
{
    // Bounding the entries after each change keeps repeated scaling from growing them without
    // limit.
    for (double& entry : ctm)
        entry = std::clamp(entry, -1e10, 1e10);
}

void GfxState::setCTM(double a, double b, double c, double d, double e, double f)
{
    ctm[0] = a, ctm[1] = b, ctm[2] = c, ctm[3] = d, ctm[4] = e, ctm[5] = f;
    clampCTM();
}

void GfxState::concatCTM(double a, double b, double c, double d, double e, double f)
{
    // The old entries are saved first because each result needs values that earlier assignments
    // overwrite. The new matrix applies before the old one: with a CTM that scales by 2,
    // concatenating a translation by 10 in x gives ctm[4] = 10 * 2 = 20.
    double c0 = ctm[0], c1 = ctm[1], c2 = ctm[2], c3 = ctm[3], c4 = ctm[4], c5 = ctm[5];
    ctm[0] = a * c0 + b * c2;
    ctm[1] = a * c1 + b * c3;
    ctm[2] = c * c0 + d * c2;
    ctm[3] = c * c1 + d * c3;
    ctm[4] = e * c0 + f * c2 + c4;
    ctm[5] = e * c1 + f * c3 + c5;
    clampCTM();
}

namespace {

template <typename T> void replaceOwned(T*& slot, T* value)
{
    // The old object goes first, so the value passed in must not be the one already held. A null
    // slot is fine, as deleting null does nothing.
    delete slot;
    slot = value;
}

} // namespace

void GfxState::setFillColorSpace(GfxColorSpace* colorSpace) { replaceOwned(fillColorSpace, colorSpace); }
void GfxState::setStrokeColorSpace(GfxColorSpace* colorSpace) { replaceOwned(strokeColorSpace, colorSpace); }
void GfxState::setFillPattern(GfxPattern* pattern) { replaceOwned(fillPattern, pattern); }
void GfxState::setStrokePattern(GfxPattern* pattern) { replaceOwned(strokePattern, pattern); }

void GfxState::setLineDash(double* dash, int length, double start)
{
    // The length has to match the new array, because copying a state reads that many entries from
    // it.
    gfree(lineDash);
    lineDash = dash;
    lineDashLength = length;
    lineDashStart = start;
}

void GfxState::setTextMat(double a, double b, double c, double d, double e, double f)
{
    textMat[0] = a, textMat[1] = b, textMat[2] = c, textMat[3] = d, textMat[4] = e, textMat[5] = f;
}

void GfxState::setPath(GfxPath* pathA) { replaceOwned(path, pathA); }

void GfxState::moveTo(double x, double y)
{
    curX = x, curY = y;
    path->moveTo(x, y);
}

void GfxState::lineTo(double x, double y)
{
    curX = x, curY = y;
    path->lineTo(x, y);
}

void GfxState::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Only the end point becomes the current point; the first two points are control points.
    curX = x3, curY = y3;
    path->curveTo(x1, y1, x2, y2, x3, y3);
}

// The current point is not reset here, only the path.
void GfxState::clearPath() { replaceOwned(path, new GfxPath()); }

void GfxState::closePath()
{
    path->close();
    if (path->getNumSubpaths() == 0)
        return;
    // The current point is read back from the path because closing may have appended the start
    // point to this subpath.
    GfxSubpath* last = path->getSubpath(path->getNumSubpaths() - 1);
    curX = last->getLastX();
    curY = last->getLastY();
}

void GfxState::textShift(double tx, double ty)
{
    // A shift is a displacement, so only the linear part of the text matrix applies. With textMat
    // {2, 0, 0, 2, 50, 50}, a tx of 3 moves curX by 6, and the 50s play no part.
    curX += tx * textMat[0] + ty * textMat[2];
    curY += tx * textMat[1] + ty * textMat[3];
}

void GfxState::shift(double dx, double dy)
{
    curX += dx;
    curY += dy;
}

void GfxState::clip()
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool first = true;
    // Control points are included along with end points. A Bezier curve stays within the hull of
    // its points, so the box encloses the curve but may be larger than it.
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        GfxSubpath* subpath = path->getSubpath(i);
        for (int j = 0; j < subpath->getNumPoints(); ++j) {
            double x, y;
            transform(subpath->getX(j), subpath->getY(j), &x, &y);
            // The first point seeds both ends of each range; starting from 0 would wrongly pull
            // the origin into the box.
            if (first) {
                xMin = xMax = x;
                yMin = yMax = y;
                first = false;
                continue;
            }
            if (x < xMin)
                xMin = x;
            else if (x > xMax)
                xMax = x;
            if (y < yMin)
                yMin = y;
            else if (y > yMax)
                yMax = y;
        }
    }
    // Each edge can only move inward, so clips accumulate until a restore. If the path lies wholly
    // outside, the minimum ends up above the maximum: a range of 0 to 100 clipped by 150 to 200
    // becomes 150 to 100.
    if (xMin > clipXMin)
        clipXMin = xMin;
    if (yMin > clipYMin)
        clipYMin = yMin;
    if (xMax < clipXMax)
        clipXMax = xMax;
    if (yMax < clipYMax)
        clipYMax = yMax;
    // Stores the path's own box, before intersection with the earlier clip.
    lastClipXMin = xMin;
    lastClipYMin = yMin;
    lastClipXMax = xMax;
    lastClipYMax = yMax;
}

void GfxState::getUserClipBBox(double* xMin, double* yMin, double* xMax, double* yMax) const
{
    // Inverts the CTM to go from device to user space. If it scales by 2 and moves x by 10, then
    // i0 is 0.5 and i4 is -5, so device x 30 gives user x 10.
    double det = 1 / (ctm[0] * ctm[3] - ctm[1] * ctm[2]);
    double i0 = ctm[3] * det, i1 = -ctm[1] * det, i2 = -ctm[2] * det, i3 = ctm[0] * det;
    double i4 = (ctm[2] * ctm[5] - ctm[3] * ctm[4]) * det;
    double i5 = (ctm[1] * ctm[4] - ctm[0] * ctm[5]) * det;
    const double corners[4][2] = {
        {clipXMin, clipYMin}, {clipXMin, clipYMax}, {clipXMax, clipYMin}, {clipXMax, clipYMax}};
    // All four corners are needed, since under rotation or skew any of them may supply an extreme.
    for (int k = 0; k < 4; ++k) {
        double x = i0 * corners[k][0] + i2 * corners[k][1] + i4;
        double y = i1 * corners[k][0] + i3 * corners[k][1] + i5;
        if (k == 0) {
            *xMin = *xMax = x;
            *yMin = *yMax = y;
            continue;
        }
        *xMin = std::min(*xMin, x);
        *xMax = std::max(*xMax, x);
        *yMin = std::min(*yMin, y);
        *yMax = std::max(*yMax, y);
    }
}

// Only the linear parts enter, so the result gives size and direction but no position. With an
// identity text matrix, a CTM that scales by 2 and a font size of 12, m11 and m22 are 24.
void GfxState::getFontTransMat(double* m11, double* m12, double* m21, double* m22) const
{
    *m11 = (textMat[0] * ctm[0] + textMat[1] * ctm[2]) * fontSize;
    *m12 = (textMat[0] * ctm[1] + textMat[1] * ctm[3]) * fontSize;
    *m21 = (textMat[2] * ctm[0] + textMat[3] * ctm[2]) * fontSize;
    *m22 = (textMat[2] * ctm[1] + textMat[3] * ctm[3]) * fontSize;
}

namespace {

bool lookupBlendMode(const char* name, GfxBlendMode* mode)
{
    // The comparison is case-sensitive, and mode is written only on a match, which lets
    // parseBlendMode try several names in turn.
    for (const GfxBlendModeInfo& info : gfxBlendModeNames) {
        if (std::strcmp(name, info.name) == 0) {
            *mode = info.mode;
            return true;
        }
    }
    return false;
}

} // namespace

int GfxState::parseBlendMode(Object* obj, GfxBlendMode* mode)
{
    if (obj->isName())
        return lookupBlendMode(obj->getName(), mode) ? 1 : 0;
    if (!obj->isArray())
        return 0;
    // Unknown names are skipped, so [Foo Multiply] gives Multiply. An element that is not a name
    // fails the whole array unless a known name came before it. An empty array skips the loop and
    // gives Normal.
    for (int i = 0; i < obj->arrayGetLength(); ++i) {
        ScopedObject element;
        if (!obj->arrayGet(i, element.get())->isName())
            return 0;
        if (lookupBlendMode(element->getName(), mode))
            return 1;
    }
    *mode = gfxBlendNormal;
    return 1;
}
