// The content-stream interpreter of the prefilter: one object per page.
//
// Gfx reads a page's content stream operator by operator, keeps the graphics state and paints only
// through the output device's operations. Forms, pattern cells and Type 3 glyph procedures run nested on
// the same object; shadings and patterns are broken down here into clips and flat-coloured fills.
// Errors are PrefilterErrors that end the page at once: nothing is caught or unwound here.
//
// Every loop over content is bounded: eight operand slots, maxSaveDepth open `q` levels, maxFormDepth
// open forms, maxNestDepth nested streams of any kind (forms, pattern cells, glyph procedures),
// maxPatternCells cells per pattern fill and an operator budget per page.
#pragma once

#include <memory>
#include <vector>

#include "pdf/Object.h"

class Clip;
class Dict;
class GfxAxialShading;
class GfxColorSpace;
class GfxFont;
class GfxFunctionShading;
class GfxPattern;
class GfxRadialShading;
class GfxResources;
class GfxShading;
class GfxShadingPattern;
class GfxState;
class GfxTilingPattern;
class OptionalContent;
class GString;
class Parser;
class PDFOut;
class PDFPage;
class PDFStream;
class PrintParameter;
struct GfxColor;
class Gfx;

struct GfxOperator {
    char name[4];
    int numArgs;
    int tchk[8];
    void (Gfx::*func)(Object args[], int numArgs);
};

enum GfxArgKind {
    tchkBool = 0,
    tchkInt = 1,
    tchkNum = 2,
    tchkString = 3,
    tchkName = 4,
    tchkArray = 5,
    tchkProps = 6,
    tchkSCN = 7,
    tchkNone = 8,
};

class Gfx {
public:
    static constexpr int maxArgs = 8;
    static constexpr int numOps = 73;
    static constexpr int maxFormDepth = 20;
    static constexpr int maxNestDepth = 21;
    static constexpr int maxSaveDepth = 1024;
    static constexpr long long maxPatternCells = 100000;
    static constexpr long long defaultOperatorBudget = 20000000;

    // Finds a font resource by name for Tf in place of the resource levels; null when there is none. The
    // fonts stay their owner's.
    using FontLookup = GfxFont* (*)(GfxResources* resources, const char* name, void* data);
    // Answers true when the job is to be abandoned.
    using CancelProc = bool (*)(void* data);

    // Starts the page on the device (startPage, setDefaultCTM, updateAll, the crop clip).
    Gfx(PDFOut* out, PDFPage* page, PrintParameter* parameters, short pageNumber, void* unused);
    // Restores every open level, ends the page on the device and pops the pushed resource levels.
    ~Gfx();
    Gfx(const Gfx&) = delete;
    Gfx& operator=(const Gfx&) = delete;

    // Runs one content stream to its end.
    void display(PDFStream* stream, int unused);
    bool IsFatalError() const { return m_fatalError; }

    void setFontLookup(FontLookup lookup, void* data)
    {
        m_fontLookup = lookup;
        m_fontLookupData = data;
    }
    void setJobCancelProc(CancelProc proc, void* data)
    {
        m_cancelProc = proc;
        m_cancelData = data;
    }
    // Operators the page may still run, nested streams included; past it the page ends with -6.
    void setOperatorBudget(long long budget) { m_operatorBudget = budget; }

    GfxState* getState() const { return m_state; }
    GfxResources* getResources() const { return m_res; }
    const double* getBaseMatrix() const { return m_baseMatrix; }
    static const GfxOperator* findOp(const char* name);

    void saveState();
    void restoreState();
    void pushResources(Dict* resDict);
    void popResources();

    // Colour operators and shading fills.
    void doAxialShFill(GfxAxialShading* shading);
    void doRadialShFill(GfxRadialShading* shading);
    void doFunctionShFill(GfxFunctionShading* shading);

    // Images, forms and pattern cells.
    void doImage(Object* ref, PDFStream* str, int inlineImg);
    void doForm(Object* str);
    // Runs a form or pattern cell; what it draws is clipped to `bbox` when one is given.
    void doForm1(Object* str, Dict* resDict, const double* matrix, const double* bbox, int transpGroup);

    // Pattern painting.
    void doPatternFill(int eoFill);
    void doPatternStrokeFill(int eoFill);
    void doTilingPatternFill(GfxTilingPattern* pattern, int eoFill);
    void doTilingPatternStrokeFill(GfxTilingPattern* pattern, int eoFill);
    void doShadingPatternFill(GfxShadingPattern* pattern, int eoFill);

    void doShowText(GString* s);

private:
    void go(int topLevel);
    void execOp(Object* cmd, Object args[], int numArgs);
    static bool checkArg(const Object* arg, int kind);
    void doEndPath();
    void paint(bool closeFirst, int fillKind, bool doStroke, bool patternStroke);
    void checkedSubpath(const char* message);
    // Runs a nested stream (form, pattern cell or glyph procedure) with the outer parser kept aside;
    // false when the nesting bound is reached and nothing ran.
    bool runNested(PDFStream* stream);

    // Colour operators: one side's colour space (null keeps it), colour and device update.
    void setColorSide(bool stroke, bool dropPattern, GfxColorSpace* space, const GfxColor* color);
    void setDeviceColor(bool stroke, GfxColorSpace* space, Object args[]);
    void setColorSpace(bool stroke, Object* name);
    void setColorN(bool stroke, Object args[], int numArgs);
    // Appends the closed rectangle (x0, y0), (x1, y0), (x1, y1), (x0, y1) to the path.
    void addRectangle(double x0, double y0, double x1, double y1);
    void doFunctionShFill1(GfxFunctionShading* shading, double x0, double y0, double x1, double y1,
        GfxColor* colors, int depth);
    void fillShading(GfxShading* shading);
    void clipToPath(int eoFill);
    void paintPattern(GfxPattern* pattern, int eoFill, bool stroke);
    void doTilingCells(GfxTilingPattern* pattern, const double* m1, const double* ictm);

    // Operators, in the order of the table.
    void opSave(Object args[], int numArgs);
    void opRestore(Object args[], int numArgs);
    void opConcat(Object args[], int numArgs);
    void opSetDash(Object args[], int numArgs);
    void opSetFlat(Object args[], int numArgs);
    void opSetLineJoin(Object args[], int numArgs);
    void opSetLineCap(Object args[], int numArgs);
    void opSetMiterLimit(Object args[], int numArgs);
    void opSetLineWidth(Object args[], int numArgs);
    void opSetExtGState(Object args[], int numArgs);
    void opSetRenderingIntent(Object args[], int numArgs);
    void opSetFillGray(Object args[], int numArgs);
    void opSetStrokeGray(Object args[], int numArgs);
    void opSetFillCMYKColor(Object args[], int numArgs);
    void opSetStrokeCMYKColor(Object args[], int numArgs);
    void opSetFillRGBColor(Object args[], int numArgs);
    void opSetStrokeRGBColor(Object args[], int numArgs);
    void opSetFillColorSpace(Object args[], int numArgs);
    void opSetStrokeColorSpace(Object args[], int numArgs);
    void opSetFillColor(Object args[], int numArgs);
    void opSetStrokeColor(Object args[], int numArgs);
    void opSetFillColorN(Object args[], int numArgs);
    void opSetStrokeColorN(Object args[], int numArgs);
    void opMoveTo(Object args[], int numArgs);
    void opLineTo(Object args[], int numArgs);
    void opCurveTo(Object args[], int numArgs);
    void opCurveTo1(Object args[], int numArgs);
    void opCurveTo2(Object args[], int numArgs);
    void opRectangle(Object args[], int numArgs);
    void opClosePath(Object args[], int numArgs);
    void opEndPath(Object args[], int numArgs);
    void opStroke(Object args[], int numArgs);
    void opCloseStroke(Object args[], int numArgs);
    void opFill(Object args[], int numArgs);
    void opEOFill(Object args[], int numArgs);
    void opFillStroke(Object args[], int numArgs);
    void opCloseFillStroke(Object args[], int numArgs);
    void opEOFillStroke(Object args[], int numArgs);
    void opCloseEOFillStroke(Object args[], int numArgs);
    void opShFill(Object args[], int numArgs);
    void opBeginImage(Object args[], int numArgs);
    void opImageData(Object args[], int numArgs);
    void opEndImage(Object args[], int numArgs);
    void opXObject(Object args[], int numArgs);
    void opClip(Object args[], int numArgs);
    void opEOClip(Object args[], int numArgs);
    void opBeginText(Object args[], int numArgs);
    void opEndText(Object args[], int numArgs);
    void opSetCharSpacing(Object args[], int numArgs);
    void opSetFont(Object args[], int numArgs);
    void opSetTextLeading(Object args[], int numArgs);
    void opSetTextRender(Object args[], int numArgs);
    void opSetTextRise(Object args[], int numArgs);
    void opSetWordSpacing(Object args[], int numArgs);
    void opSetHorizScaling(Object args[], int numArgs);
    void opTextMove(Object args[], int numArgs);
    void opTextMoveSet(Object args[], int numArgs);
    void opSetTextMatrix(Object args[], int numArgs);
    void opTextNextLine(Object args[], int numArgs);
    void opShowText(Object args[], int numArgs);
    void opMoveShowText(Object args[], int numArgs);
    void opMoveSetShowText(Object args[], int numArgs);
    void opShowSpaceText(Object args[], int numArgs);
    void opSetCharWidth(Object args[], int numArgs);
    void opSetCacheDevice(Object args[], int numArgs);
    void opBeginIgnoreUndef(Object args[], int numArgs);
    void opEndIgnoreUndef(Object args[], int numArgs);
    void opBeginMarkedContent(Object args[], int numArgs);
    void opEndMarkedContent(Object args[], int numArgs);
    void opMarkPoint(Object args[], int numArgs);

    // Text helpers.
    void moveTextPos(double lx, double ly);
    void doType3Chars(GString* s);
    void doDrawChars(GString* s);
    int doWholeString(GString* s);

    static const GfxOperator opTab[numOps];

    // Whether the content being run is marked as optional content that is switched off.
    bool contentHidden() const { return m_hiddenLevels > 0; }

    bool m_fatalError = false;
    PDFPage* m_page;
    PrintParameter* m_parameters;
    GfxResources* m_res;
    PDFOut* m_out;
    GfxState* m_state;
    int m_fontChanged = 0;
    int m_clip = 0;
    int m_ignoreUndef = 0;
    std::unique_ptr<OptionalContent> m_optionalContent;
    // For each open marked-content sequence, whether it hides what it marks.
    std::vector<bool> m_markedContent;
    int m_hiddenLevels = 0;
    double m_baseMatrix[6];
    int m_formDepth = 0;
    Parser* m_parser = nullptr;

    GfxResources* m_pageRes;
    int m_saveDepth = 0;
    // The save depth at which the running nested stream began.
    int m_saveFloor = 0;
    int m_nestDepth = 0;
    long long m_operatorBudget = defaultOperatorBudget;
    FontLookup m_fontLookup = nullptr;
    void* m_fontLookupData = nullptr;
    CancelProc m_cancelProc = nullptr;
    void* m_cancelData = nullptr;
};
