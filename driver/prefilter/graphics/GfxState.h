// The graphics state of the prefilter's content interpreter.
//
// The interpreter makes one state per page and changes it operator by operator; save() pushes a copy for
// `q` (the new current state owns the chain below it) and restore() pops it for `Q`, carrying back only
// the current point and the text line start. Device space is the page in points: the initial CTM only
// rotates, flips and translates the page box. Output devices read the state when they draw. The clip
// box is a device-space bounding box; the exact clip lives in the output device.
#pragma once

#include "graphics/GfxColor.h"

class GfxColorSpace;
class GfxFont;
class GfxPath;
class GfxPattern;
class Object;
struct PDFRectangle;

enum GfxBlendMode {
    gfxBlendNormal = 0,
    gfxBlendMultiply = 1,
    gfxBlendScreen = 2,
    gfxBlendOverlay = 3,
    gfxBlendDarken = 4,
    gfxBlendLighten = 5,
    gfxBlendColorDodge = 6,
    gfxBlendColorBurn = 7,
    gfxBlendHardLight = 8,
    gfxBlendSoftLight = 9,
    gfxBlendDifference = 10,
    gfxBlendExclusion = 11,
    gfxBlendHue = 12,
    gfxBlendSaturation = 13,
    gfxBlendColor = 14,
    gfxBlendLuminosity = 15,
};

struct GfxBlendModeInfo {
    const char* name;
    GfxBlendMode mode;
};

// Searched in order; "Compatible" is Normal.
extern const GfxBlendModeInfo gfxBlendModeNames[17];

class GfxState {
public:
    // Rotation other than 90, 180 and 270 counts as 0; upsideDown makes y grow downward.
    GfxState(const PDFRectangle* pageBox, int rotate, int upsideDown);
    // A deep copy (colour spaces, patterns, path, dash array); the font is shared; saved is null.
    explicit GfxState(const GfxState* state);
    ~GfxState();
    GfxState(const GfxState&) = delete;
    GfxState& operator=(const GfxState&) = delete;

    GfxState* copy() const { return new GfxState(this); }
    // The new current state, whose saved state is this one.
    GfxState* save();
    // The saved state (this one deleted), or this one when nothing is saved.
    GfxState* restore();
    int hasSaves() const { return saved != nullptr; }

    const double* getCTM() const { return ctm; }
    double getX1() const { return px1; }
    double getY1() const { return py1; }
    double getX2() const { return px2; }
    double getY2() const { return py2; }
    double getPageWidth() const { return pageWidth; }
    double getPageHeight() const { return pageHeight; }
    GfxColor* getFillColor() { return &fillColor; }
    GfxColor* getStrokeColor() { return &strokeColor; }
    GfxColorSpace* getFillColorSpace() const { return fillColorSpace; }
    GfxColorSpace* getStrokeColorSpace() const { return strokeColorSpace; }
    GfxPattern* getFillPattern() const { return fillPattern; }
    GfxPattern* getStrokePattern() const { return strokePattern; }
    GfxBlendMode getBlendMode() const { return blendMode; }
    double getFillOpacity() const { return fillOpacity; }
    double getStrokeOpacity() const { return strokeOpacity; }
    double getLineWidth() const { return lineWidth; }
    void getLineDash(double** dash, int* length, double* start) const
    {
        *dash = lineDash;
        *length = lineDashLength;
        *start = lineDashStart;
    }
    int getFlatness() const { return flatness; }
    int getLineJoin() const { return lineJoin; }
    int getLineCap() const { return lineCap; }
    double getMiterLimit() const { return miterLimit; }
    GfxFont* getFont() const { return font; }
    double getFontSize() const { return fontSize; }
    const double* getTextMat() const { return textMat; }
    double getCharSpace() const { return charSpace; }
    double getWordSpace() const { return wordSpace; }
    double getHorizScaling() const { return horizScaling; }
    double getLeading() const { return leading; }
    double getRise() const { return rise; }
    int getRender() const { return render; }
    GfxPath* getPath() const { return path; }
    double getCurX() const { return curX; }
    double getCurY() const { return curY; }
    double getLineX() const { return lineX; }
    double getLineY() const { return lineY; }
    void getClipBBox(double* xMin, double* yMin, double* xMax, double* yMax) const
    {
        *xMin = clipXMin;
        *yMin = clipYMin;
        *xMax = clipXMax;
        *yMax = clipYMax;
    }
    // The box of the most recent clip()'s path; meaningful only after one.
    void getLastClipBBox(double* xMin, double* yMin, double* xMax, double* yMax) const
    {
        *xMin = lastClipXMin;
        *yMin = lastClipYMin;
        *xMax = lastClipXMax;
        *yMax = lastClipYMax;
    }
    // User-space box of the clip box; a singular CTM gives infinite or NaN values.
    void getUserClipBBox(double* xMin, double* yMin, double* xMax, double* yMax) const;
    // The text matrix times the CTM times the font size (no horizontal scaling, no rise).
    void getFontTransMat(double* m11, double* m12, double* m21, double* m22) const;

    void transform(double x, double y, double* tx, double* ty) const
    {
        *tx = ctm[0] * x + ctm[2] * y + ctm[4];
        *ty = ctm[1] * x + ctm[3] * y + ctm[5];
    }

    // Both clamp every entry to ±1e10.
    void setCTM(double a, double b, double c, double d, double e, double f);
    void concatCTM(double a, double b, double c, double d, double e, double f);
    // The four take ownership, deleting what they replace; a pattern may be null.
    void setFillColorSpace(GfxColorSpace* colorSpace);
    void setStrokeColorSpace(GfxColorSpace* colorSpace);
    void setFillPattern(GfxPattern* pattern);
    void setStrokePattern(GfxPattern* pattern);
    void setFillColor(const GfxColor* color) { fillColor = *color; }
    void setStrokeColor(const GfxColor* color) { strokeColor = *color; }
    void setBlendMode(GfxBlendMode mode) { blendMode = mode; }
    void setFillOpacity(double opacity) { fillOpacity = opacity; }
    void setStrokeOpacity(double opacity) { strokeOpacity = opacity; }
    void setLineWidth(double width) { lineWidth = width; }
    // Takes ownership of the dash array (gmalloc'd); null for an empty dash.
    void setLineDash(double* dash, int length, double start);
    void setFlatness(int value) { flatness = value; }
    void setLineJoin(int value) { lineJoin = value; }
    void setLineCap(int value) { lineCap = value; }
    void setMiterLimit(double limit) { miterLimit = limit; }
    void setFont(GfxFont* fontA, double size)
    {
        font = fontA;
        fontSize = size;
    }
    void setTextMat(double a, double b, double c, double d, double e, double f);
    void setCharSpace(double space) { charSpace = space; }
    void setWordSpace(double space) { wordSpace = space; }
    void setHorizScaling(double scale) { horizScaling = scale; }
    void setLeading(double value) { leading = value; }
    void setRise(double value) { rise = value; }
    void setRender(int value) { render = value; }
    // Takes ownership.
    void setPath(GfxPath* pathA);
    // Move the current point there and add the segment to the path (a moveto only records its point).
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void clearPath();
    // Closes the path and moves the current point to the subpath's first point. Needs a current point.
    void closePath();
    void setCurPos(double x, double y)
    {
        curX = x;
        curY = y;
    }
    void textSetPos(double tx, double ty)
    {
        lineX = tx;
        lineY = ty;
    }
    void textShift(double tx, double ty);
    void shift(double dx, double dy);
    // Narrows the clip box by the device-space bounding box of the current path and records that box.
    void clip();

    // 1 with the mode for a known name, or for an array whose first known name gives it (Normal when
    // none is known); 0 for anything else, the mode then untouched.
    static int parseBlendMode(Object* obj, GfxBlendMode* mode);

private:
    void clampCTM();

    double ctm[6];
    double px1, py1, px2, py2;
    double pageWidth, pageHeight;
    GfxColorSpace* fillColorSpace;
    GfxColorSpace* strokeColorSpace;
    GfxColor fillColor;
    GfxColor strokeColor;
    GfxPattern* fillPattern = nullptr;
    GfxPattern* strokePattern = nullptr;
    GfxBlendMode blendMode = gfxBlendNormal;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    double lineWidth = 1;
    double* lineDash = nullptr;
    int lineDashLength = 0;
    double lineDashStart = 0;
    int flatness = 1;
    int lineJoin = 0;
    int lineCap = 0;
    double miterLimit = 10;
    GfxFont* font = nullptr;
    double fontSize = 0;
    double textMat[6] = {1, 0, 0, 1, 0, 0};
    double charSpace = 0;
    double wordSpace = 0;
    double horizScaling = 1;
    double leading = 0;
    double rise = 0;
    int render = 0;
    GfxPath* path;
    double curX = 0;
    double curY = 0;
    double lineX = 0;
    double lineY = 0;
    double clipXMin, clipYMin, clipXMax, clipYMax;
    double lastClipXMin = 0, lastClipYMin = 0, lastClipXMax = 0, lastClipYMax = 0;
    GfxState* saved = nullptr;
};
