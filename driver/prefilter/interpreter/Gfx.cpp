// The interpreter's operator table, dispatch, path, clip, painting and graphics-state operators, save
// and restore, and the page's life cycle.
#include "interpreter/Gfx.h"

#include "devices/PDFOut.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxNumbers.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxState.h"
#include "interface/CPDFDataManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/PrintParameter.h"
#include "interpreter/OptionalContent.h"
#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/GfxResources.h"
#include "pdf/Lexer.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFRectangle.h"
#include "pdf/Parser.h"
#include "pdf/PrefilterError.h"
#include "pdf/ScopedObject.h"
#include "pdf/gmem.h"

#include <platform/graphics/PdfDocument.h>

#include <cstring>

namespace {
// Short names for the operand columns. A count of zero or more is the exact number of operands the
// handler receives; a negative one is a maximum, so SCN with -5 takes up to five, and its handler
// learns the real number.
constexpr int N = tchkNum;
// Fills the unused columns. execOp checks only as many columns as there are operands, so it is not
// reached while a row's count fits its kinds.
constexpr int X = tchkNone;
} // namespace

// Sorted by name in byte order: findOp searches it by halves.
const GfxOperator Gfx::opTab[numOps] = {
    {"\"", 3, {N, N, tchkString, X, X, X, X, X}, &Gfx::opMoveSetShowText},
    {"'", 1, {tchkString, X, X, X, X, X, X, X}, &Gfx::opMoveShowText},
    {"B", 0, {X, X, X, X, X, X, X, X}, &Gfx::opFillStroke},
    {"B*", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEOFillStroke},
    {"BDC", 2, {tchkName, tchkProps, X, X, X, X, X, X}, &Gfx::opBeginMarkedContent},
    {"BI", 0, {X, X, X, X, X, X, X, X}, &Gfx::opBeginImage},
    {"BMC", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opBeginMarkedContent},
    {"BT", 0, {X, X, X, X, X, X, X, X}, &Gfx::opBeginText},
    {"BX", 0, {X, X, X, X, X, X, X, X}, &Gfx::opBeginIgnoreUndef},
    {"CS", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opSetStrokeColorSpace},
    {"DP", 2, {tchkName, tchkProps, X, X, X, X, X, X}, &Gfx::opMarkPoint},
    {"Do", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opXObject},
    {"EI", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEndImage},
    {"EMC", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEndMarkedContent},
    {"ET", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEndText},
    {"EX", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEndIgnoreUndef},
    {"F", 0, {X, X, X, X, X, X, X, X}, &Gfx::opFill},
    {"G", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetStrokeGray},
    {"ID", 0, {X, X, X, X, X, X, X, X}, &Gfx::opImageData},
    {"J", 1, {tchkInt, X, X, X, X, X, X, X}, &Gfx::opSetLineCap},
    {"K", 4, {N, N, N, N, X, X, X, X}, &Gfx::opSetStrokeCMYKColor},
    {"M", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetMiterLimit},
    {"MP", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opMarkPoint},
    {"Q", 0, {X, X, X, X, X, X, X, X}, &Gfx::opRestore},
    {"RG", 3, {N, N, N, X, X, X, X, X}, &Gfx::opSetStrokeRGBColor},
    {"S", 0, {X, X, X, X, X, X, X, X}, &Gfx::opStroke},
    {"SC", -4, {N, N, N, N, X, X, X, X}, &Gfx::opSetStrokeColor},
    {"SCN", -5, {tchkSCN, tchkSCN, tchkSCN, tchkSCN, tchkSCN, X, X, X}, &Gfx::opSetStrokeColorN},
    {"T*", 0, {X, X, X, X, X, X, X, X}, &Gfx::opTextNextLine},
    {"TD", 2, {N, N, X, X, X, X, X, X}, &Gfx::opTextMoveSet},
    {"TJ", 1, {tchkArray, X, X, X, X, X, X, X}, &Gfx::opShowSpaceText},
    {"TL", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetTextLeading},
    {"Tc", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetCharSpacing},
    {"Td", 2, {N, N, X, X, X, X, X, X}, &Gfx::opTextMove},
    {"Tf", 2, {tchkName, N, X, X, X, X, X, X}, &Gfx::opSetFont},
    {"Tj", 1, {tchkString, X, X, X, X, X, X, X}, &Gfx::opShowText},
    {"Tm", 6, {N, N, N, N, N, N, X, X}, &Gfx::opSetTextMatrix},
    {"Tr", 1, {tchkInt, X, X, X, X, X, X, X}, &Gfx::opSetTextRender},
    {"Ts", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetTextRise},
    {"Tw", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetWordSpacing},
    {"Tz", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetHorizScaling},
    {"W", 0, {X, X, X, X, X, X, X, X}, &Gfx::opClip},
    {"W*", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEOClip},
    {"b", 0, {X, X, X, X, X, X, X, X}, &Gfx::opCloseFillStroke},
    {"b*", 0, {X, X, X, X, X, X, X, X}, &Gfx::opCloseEOFillStroke},
    {"c", 6, {N, N, N, N, N, N, X, X}, &Gfx::opCurveTo},
    {"cm", 6, {N, N, N, N, N, N, X, X}, &Gfx::opConcat},
    {"cs", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opSetFillColorSpace},
    {"d", 2, {tchkArray, N, X, X, X, X, X, X}, &Gfx::opSetDash},
    {"d0", 2, {N, N, X, X, X, X, X, X}, &Gfx::opSetCharWidth},
    {"d1", 6, {N, N, N, N, N, N, X, X}, &Gfx::opSetCacheDevice},
    {"f", 0, {X, X, X, X, X, X, X, X}, &Gfx::opFill},
    {"f*", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEOFill},
    {"g", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetFillGray},
    {"gs", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opSetExtGState},
    {"h", 0, {X, X, X, X, X, X, X, X}, &Gfx::opClosePath},
    {"i", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetFlat},
    {"j", 1, {tchkInt, X, X, X, X, X, X, X}, &Gfx::opSetLineJoin},
    {"k", 4, {N, N, N, N, X, X, X, X}, &Gfx::opSetFillCMYKColor},
    {"l", 2, {N, N, X, X, X, X, X, X}, &Gfx::opLineTo},
    {"m", 2, {N, N, X, X, X, X, X, X}, &Gfx::opMoveTo},
    {"n", 0, {X, X, X, X, X, X, X, X}, &Gfx::opEndPath},
    {"q", 0, {X, X, X, X, X, X, X, X}, &Gfx::opSave},
    {"re", 4, {N, N, N, N, X, X, X, X}, &Gfx::opRectangle},
    {"rg", 3, {N, N, N, X, X, X, X, X}, &Gfx::opSetFillRGBColor},
    {"ri", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opSetRenderingIntent},
    {"s", 0, {X, X, X, X, X, X, X, X}, &Gfx::opCloseStroke},
    {"sc", -4, {N, N, N, N, X, X, X, X}, &Gfx::opSetFillColor},
    {"scn", -5, {tchkSCN, tchkSCN, tchkSCN, tchkSCN, tchkSCN, X, X, X}, &Gfx::opSetFillColorN},
    {"sh", 1, {tchkName, X, X, X, X, X, X, X}, &Gfx::opShFill},
    {"v", 4, {N, N, N, N, X, X, X, X}, &Gfx::opCurveTo1},
    {"w", 1, {N, X, X, X, X, X, X, X}, &Gfx::opSetLineWidth},
    {"y", 4, {N, N, N, N, X, X, X, X}, &Gfx::opCurveTo2},
};

namespace {

// Each link of the chain may be missing, and the result is then null, so OptionalContent has to be
// ready for a null catalog.
const platform::graphics::PdfObject* catalogOf(PrintParameter* parameters)
{
    CPreFilterDataManager* job = parameters ? parameters->GetDataManager() : nullptr;
    CPDFDataManager* pdf = job ? job->GetPDFDataManager() : nullptr;
    const platform::graphics::PdfDocument* document = pdf ? pdf->GetPDFDocument() : nullptr;
    return document ? document->catalog() : nullptr;
}

} // namespace

// Starts the page on the device before any state is sent to it. The page's own resources are kept
// in m_pageRes as the end of the resource chain, which tells the destructor where to stop popping.
Gfx::Gfx(PDFOut* out, PDFPage* page, PrintParameter* parameters, short pageNumber, void*)
    : m_page(page), m_parameters(parameters), m_res(page->GetResources()), m_out(out),
      m_optionalContent(std::make_unique<OptionalContent>(catalogOf(parameters))), m_pageRes(m_res)
{
    m_state = new GfxState(page->GetMediaBox(), page->GetRotate(), out->upsideDown());
    m_out->startPage(pageNumber, m_state);
    m_out->setDefaultCTM(m_state->getCTM());
    m_out->updateAll(m_state);
    // Copied before any content runs, so later cm operators do not change it.
    for (int i = 0; i < 6; ++i)
        m_baseMatrix[i] = m_state->getCTM()[i];
    // The crop box is clipped without a save around it, so no Q can take the clip away again. The
    // path is cleared afterwards, or the rectangle would become part of the first path in the
    // content.
    if (page->IsCropBox()) {
        const PDFRectangle* crop = page->GetCropBox();
        addRectangle(crop->x1, crop->y1, crop->x2, crop->y2);
        m_state->clip();
        m_out->clip(m_state);
        m_state->clearPath();
    }
}

// Unwinds whatever an error or unbalanced content left open. Saves are restored before endPage so
// that the device gets a restore for each save while the page is still open.
Gfx::~Gfx()
{
    while (m_state->hasSaves())
        restoreState();
    m_out->endPage();
    // The page's own resources are not deleted here; only scopes pushed on top of them are.
    while (m_res && m_res != m_pageRes)
        popResources();
    delete m_state;
}

// Runs one content stream with a parser of its own. The outer parser is put back afterwards, also
// when an error is thrown, so the outer stream continues just after the operator that started this
// one.
void Gfx::display(PDFStream* stream, int)
{
    Parser* outer = m_parser;
    m_parser = new Parser(new Lexer(stream));
    struct Restore {
        Gfx* gfx;
        Parser* outer;
        ~Restore()
        {
            delete gfx->m_parser;
            gfx->m_parser = outer;
        }
    } restore{this, outer};
    go(outer == nullptr);
}

// Runs a stream inside another one with the same graphics state and operator budget. It returns
// false, without reading anything, when the nesting limit is reached, so content that refers to
// itself comes to an end.
bool Gfx::runNested(PDFStream* stream)
{
    if (m_nestDepth >= maxNestDepth)
        return false;
    // Every nested run counts as an operator, so that empty cells and glyphs are bounded too.
    if (--m_operatorBudget < 0)
        ThrowPrefilterError(-6, "Gfx:Too many operators in content stream.");
    ++m_nestDepth;
    int outerFloor = m_saveFloor;
    // The current depth becomes the floor for Q. If the caller is at depth 3 and the nested
    // content runs q q Q, it ends at depth 4, and the loop below brings it back to 3.
    m_saveFloor = m_saveDepth;
    struct Depth {
        Gfx* gfx;
        int outerFloor;
        // Runs on errors too, so the depth and the floor are always those of the stream that takes
        // over again.
        ~Depth()
        {
            --gfx->m_nestDepth;
            gfx->m_saveFloor = outerFloor;
        }
    } depth{this, outerFloor};
    display(stream, 0);
    // Levels the nested content left open are closed here, so the caller restores its own.
    while (m_saveDepth > m_saveFloor)
        restoreState();
    return true;
}

// Operands are collected until a command arrives, the command consumes them, and the list starts
// again empty. Handlers only borrow the operands, which are freed here once the handler has
// returned.
void Gfx::go(int)
{
    Object args[maxArgs];
    int numArgs = 0;
    // Operands are released on every way out, an error included.
    struct Release {
        Object* args;
        // A pointer to the live counter, so that the number of operands held at the moment of
        // leaving is freed, not the zero from the start.
        int* count;
        ~Release()
        {
            for (int i = 0; i < *count; ++i)
                args[i].free();
        }
    } release{args, &numArgs};

    for (;;) {
        ScopedObject obj;
        m_parser->getObj(obj.get());
        if (obj->isEOF()) {
            // Operands with no operator after them mean that the stream was cut short or is
            // damaged.
            if (numArgs > 0)
                ThrowPrefilterError(-7, "Gfx:Leftover args in content stream.");
            return;
        }
        if (obj->isCmd()) {
            // The budget is a member and is not reset for nested streams, so it limits the work of
            // the page as a whole.
            if (--m_operatorBudget < 0)
                ThrowPrefilterError(-6, "Gfx:Too many operators in content stream.");
            execOp(obj.get(), args, numArgs);
            for (int i = 0; i < numArgs; ++i)
                args[i].free();
            // Must follow the loop above, or the release on leaving would free the same operands
            // again.
            numArgs = 0;
            // Polled after each operator, so a cancelled job stops at the next one, in nested
            // streams as well.
            if (m_cancelProc && m_cancelProc(m_cancelData))
                ThrowPrefilterError(-5, "Gfx:JobCancelProc = abort");
            continue;
        }
        if (numArgs >= maxArgs)
            ThrowPrefilterError(-6, "Gfx:Too many args in content stream.");
        args[numArgs++] = *obj.get();
        // The slot took the payload over.
        *obj.get() = Object();
    }
}

// Both bounds are exclusive: the name, if present, lies strictly between a and b, and the search
// ends when they are neighbours. The order is that of strcmp, with capitals before small letters
// and B before B*; a row in the wrong place could make itself or others impossible to find.
const GfxOperator* Gfx::findOp(const char* name)
{
    int a = -1, b = numOps;
    while (b - a > 1) {
        int m = (a + b) / 2;
        int cmp = std::strcmp(opTab[m].name, name);
        if (cmp < 0)
            a = m;
        else if (cmp > 0)
            b = m;
        else
            return &opTab[m];
    }
    return nullptr;
}

// Two kinds accept alternatives: property lists may be given directly or by name, and SCN operands
// may be components or a pattern name. Any kind not listed, tchkNone included, matches nothing.
bool Gfx::checkArg(const Object* arg, int kind)
{
    switch (kind) {
    case tchkBool:
        return arg->isBool();
    case tchkInt:
        return arg->isInt();
    case tchkNum:
        return arg->isNum();
    case tchkString:
        return arg->isString();
    case tchkName:
        return arg->isName();
    case tchkArray:
        return arg->isArray();
    case tchkProps:
        return arg->isDict() || arg->isName();
    case tchkSCN:
        return arg->isNum() || arg->isName();
    default:
        return false;
    }
}

// Finds the operator, fits the operands to its row, checks their kinds and calls the handler.
// Handlers can therefore read their operands without testing them again.
void Gfx::execOp(Object* cmd, Object args[], int numArgs)
{
    const char* name = cmd->getCmd();
    const GfxOperator* op = findOp(name);
    if (!op) {
        // Between BX and EX only unknown names are forgiven; wrong operands of a known operator
        // still raise an error.
        if (m_ignoreUndef > 0)
            return;
        ThrowPrefilterError(-8, "Gfx:Unknown operator '%s'.", name);
    }
    Object* argPtr = args;
    if (op->numArgs >= 0) {
        if (numArgs < op->numArgs)
            ThrowPrefilterError(-9, "Gfx:Too few args to '%s' operator.", name);
        // Extra leading operands are ignored.
        argPtr += numArgs - op->numArgs;
        numArgs = op->numArgs;
    } else if (numArgs > -op->numArgs) {
        ThrowPrefilterError(-6, "Gfx:Too many args in content stream.");
    }
    for (int i = 0; i < numArgs; ++i)
        if (!checkArg(&argPtr[i], op->tchk[i]))
            ThrowPrefilterError(-10, "Gfx:Arg to '%s' operator is wrong type .", name);
    (this->*op->func)(argPtr, numArgs);
}

// Graphics state.

void Gfx::opSave(Object*, int) { saveState(); }
// A nested stream cannot restore the levels of the stream that runs it.
void Gfx::opRestore(Object*, int)
{
    // A Q with nothing left to restore in this stream is dropped without an error.
    if (m_saveDepth > m_saveFloor)
        restoreState();
}

// The device is told first, while m_state is still the state being saved. The depth is checked
// before either is touched, so a refused save leaves the two in step.
void Gfx::saveState()
{
    if (m_saveDepth >= maxSaveDepth)
        ThrowPrefilterError(-6, "Gfx:Too many nested saves in content stream.");
    m_out->saveState(m_state);
    m_state = m_state->save();
    ++m_saveDepth;
}

void Gfx::restoreState()
{
    // A Q without its q changes nothing, and the device is kept balanced by not hearing of it.
    if (!m_state->hasSaves())
        return;
    // The state goes back first, so the device receives the values that apply again. The depth is
    // lowered only for a real restore and so matches the number of open saves.
    m_state = m_state->restore();
    --m_saveDepth;
    m_out->restoreState(m_state);
}

void Gfx::pushResources(Dict* resDict) { m_res = new GfxResources(resDict, m_parameters, m_res); }

// The link is read before its owner is deleted. Each call must match an earlier pushResources,
// because the page's own resources must not be deleted here.
void Gfx::popResources()
{
    GfxResources* next = m_res->getNext();
    delete m_res;
    m_res = next;
}

// The state is changed first; the device then gets the new matrix through it, together with the
// six factors alone. The font is marked as changed because the matrix also affects how glyphs are
// drawn.
void Gfx::opConcat(Object args[], int)
{
    double m[6];
    for (int i = 0; i < 6; ++i)
        m[i] = args[i].getNum();
    m_state->concatCTM(m[0], m[1], m[2], m[3], m[4], m[5]);
    m_out->updateCTM(m_state, m[0], m[1], m[2], m[3], m[4], m[5]);
    m_fontChanged = 1;
}

// An empty array gives a null pointer and length 0, a solid line. An element that is not a number
// counts as 0, so the length still agrees with the array. The buffer is handed to the state and
// not freed here.
void Gfx::opSetDash(Object args[], int)
{
    Array* a = args[0].getArray();
    int length = a->getLength();
    double* dash = nullptr;
    if (length > 0) {
        dash = static_cast<double*>(gmallocn(length, sizeof(double)));
        for (int i = 0; i < length; ++i) {
            ScopedObject element;
            a->get(i, element.get());
            dash[i] = element->isNum() ? element->getNum() : 0;
        }
    }
    m_state->setLineDash(dash, length, args[1].getNum());
    m_out->updateLineDash(m_state);
}

// As in the setters that follow, the state must be set before the device is called, because the
// update passes only the state.
void Gfx::opSetFlat(Object args[], int)
{
    m_state->setFlatness(gfxTruncate(args[0].getNum()));
    m_out->updateFlatness(m_state);
}

void Gfx::opSetLineJoin(Object args[], int)
{
    m_state->setLineJoin(args[0].getInt());
    m_out->updateLineJoin(m_state);
}

void Gfx::opSetLineCap(Object args[], int)
{
    m_state->setLineCap(args[0].getInt());
    m_out->updateLineCap(m_state);
}

void Gfx::opSetMiterLimit(Object args[], int)
{
    m_state->setMiterLimit(args[0].getNum());
    m_out->updateMiterLimit(m_state);
}

void Gfx::opSetLineWidth(Object args[], int)
{
    m_state->setLineWidth(args[0].getNum());
    m_out->updateLineWidth(m_state);
}

// Applies the entries BM, ca and CA; other keys have no effect. An unknown name is ignored, while
// a resource of the wrong type or a blend mode that cannot be read stops the page.
void Gfx::opSetExtGState(Object args[], int)
{
    ScopedObject obj;
    if (!m_res->LookupGState(args[0].getName(), obj.get()))
        return;
    if (!obj->isDict())
        ThrowPrefilterError(-3, "Gfx:ExtGState '%s' is wrong type.", args[0].getName());
    ScopedObject entry;
    obj->dictLookup("BM", entry.get());
    if (!entry->isNull()) {
        GfxBlendMode mode = gfxBlendNormal;
        if (!GfxState::parseBlendMode(entry.get(), &mode))
            ThrowPrefilterError(-3, "Invalid blend mode in ExtGState.");
        m_state->setBlendMode(mode);
        m_out->updateBlendMode(m_state);
    }
    obj->dictLookup("ca", entry.reset());
    // An absent opacity, or one that is not a number, leaves the current value in place.
    if (entry->isNum()) {
        m_state->setFillOpacity(entry->getNum());
        m_out->updateFillOpacity(m_state);
    }
    obj->dictLookup("CA", entry.reset());
    if (entry->isNum()) {
        m_state->setStrokeOpacity(entry->getNum());
        m_out->updateStrokeOpacity(m_state);
    }
}

// Accepted so that it is not reported as unknown; the intent does not affect the output.
void Gfx::opSetRenderingIntent(Object*, int) {}
void Gfx::opBeginIgnoreUndef(Object*, int) { ++m_ignoreUndef; }

void Gfx::opEndIgnoreUndef(Object*, int)
{
    // A stray EX must not take the counter below zero: the next BX would only bring it back to 0
    // and unknown operators would still be errors.
    if (m_ignoreUndef > 0)
        --m_ignoreUndef;
}

// Handles both BMC, with one operand, and BDC, with two. Only BDC with the tag OC can hide
// content, and its properties come either from the resources by name or from the operand itself.
void Gfx::opBeginMarkedContent(Object args[], int numArgs)
{
    bool hidden = false;
    if (numArgs == 2 && args[0].isName("OC")) {
        ScopedObject properties;
        if (args[1].isName())
            m_res->LookupProperties(args[1].getName(), properties.get());
        else
            args[1].copy(properties.get());
        hidden = m_optionalContent->IsHidden(properties.get());
    }
    // Visible levels are recorded too, because EMC closes the innermost level of whatever sort. In
    // a BMC that holds a hidden BDC, the first EMC takes m_hiddenLevels from 1 to 0 and the second
    // leaves it there.
    m_markedContent.push_back(hidden);
    m_hiddenLevels += hidden ? 1 : 0;
}

void Gfx::opEndMarkedContent(Object*, int)
{
    // An EMC without its beginning is ignored.
    if (m_markedContent.empty())
        return;
    m_hiddenLevels -= m_markedContent.back() ? 1 : 0;
    m_markedContent.pop_back();
}
void Gfx::opMarkPoint(Object*, int) {}

// Path construction.

void Gfx::opMoveTo(Object args[], int) { m_state->moveTo(args[0].getNum(), args[1].getNum()); }

// Called first by the operators that continue a path, so that the error is raised before the path
// changes. The text goes through "%s" and is not itself read as a format.
void Gfx::checkedSubpath(const char* message)
{
    if (!m_state->getPath()->isCurPt())
        ThrowPrefilterError(-23, "%s", message);
}

void Gfx::opLineTo(Object args[], int)
{
    checkedSubpath("Gfx:No current point in lineto.");
    m_state->lineTo(args[0].getNum(), args[1].getNum());
}

void Gfx::opCurveTo(Object args[], int)
{
    checkedSubpath("Gfx:No current point in curveto.");
    m_state->curveTo(args[0].getNum(), args[1].getNum(), args[2].getNum(), args[3].getNum(), args[4].getNum(),
        args[5].getNum());
}

// The v form leaves out the first control point; the current point takes its place.
void Gfx::opCurveTo1(Object args[], int)
{
    checkedSubpath("Gfx:No current point in curveto1.");
    m_state->curveTo(m_state->getCurX(), m_state->getCurY(), args[0].getNum(), args[1].getNum(), args[2].getNum(),
        args[3].getNum());
}

// The y form leaves out the second control point; the end point serves as both.
void Gfx::opCurveTo2(Object args[], int)
{
    checkedSubpath("Gfx:No current point in curveto2.");
    double x3 = args[2].getNum(), y3 = args[3].getNum();
    m_state->curveTo(args[0].getNum(), args[1].getNum(), x3, y3, x3, y3);
}

// Needs no current point, since it begins with its own moveTo. The fourth side comes from
// closePath, which makes the last corner a join and not two line ends.
void Gfx::addRectangle(double x0, double y0, double x1, double y1)
{
    m_state->moveTo(x0, y0);
    m_state->lineTo(x1, y0);
    m_state->lineTo(x1, y1);
    m_state->lineTo(x0, y1);
    m_state->closePath();
}

void Gfx::opRectangle(Object args[], int)
{
    double x = args[0].getNum(), y = args[1].getNum();
    // Width and height become the opposite corner: 10 20 30 40 re runs from (10,20) to (40,60).
    // Negative sizes are allowed and only reverse the direction.
    addRectangle(x, y, x + args[2].getNum(), y + args[3].getNum());
}

void Gfx::opClosePath(Object*, int)
{
    checkedSubpath("Gfx:No current point in closepath.");
    m_state->closePath();
}

// Clipping and painting.

void Gfx::opClip(Object*, int) { m_clip = 1; }
// W and W* only record the rule, 1 for nonzero and 2 for even-odd. The clip is applied in
// doEndPath, after the operator that ends the path has painted it.
void Gfx::opEOClip(Object*, int) { m_clip = 2; }
void Gfx::opEndPath(Object*, int) { doEndPath(); }

// Applies a pending clip to both the state and the device, so that they agree, and only then
// clears the path, which the clip still needs.
void Gfx::doEndPath()
{
    if (m_state->getPath()->isCurPt() && m_clip != 0) {
        m_state->clip();
        if (m_clip == 1)
            m_out->clip(m_state);
        else
            m_out->eoClip(m_state);
    }
    // Reset even when there was no current point, so the request cannot carry over to a later
    // path.
    m_clip = 0;
    m_state->clearPath();
}

namespace {
enum PaintFill { kNoFill, kFill, kEOFill };
}

// What every painting operator shares: nothing at all without a current point; with only a pending
// start the path is just ended.
void Gfx::paint(bool closeFirst, int fillKind, bool doStroke, bool patternStroke)
{
    GfxPath* path = m_state->getPath();
    if (!path->isCurPt())
        return;
    // Hidden content is not drawn, but its path is still ended below, so a clip inside it affects
    // what follows.
    if (path->isPath() && !contentHidden()) {
        // Closing comes before both the fill and the stroke, so the stroke also covers the closing
        // edge.
        if (closeFirst)
            m_state->closePath();
        // The fill goes first, so that the stroke lies on top of it where they overlap.
        if (fillKind != kNoFill) {
            if (m_state->getFillColorSpace()->getMode() == csPattern)
                doPatternFill(fillKind == kEOFill);
            else if (fillKind == kEOFill)
                m_out->eoFill(m_state);
            else
                m_out->fill(m_state);
        }
        if (doStroke) {
            if (patternStroke && m_state->getStrokeColorSpace()->getMode() == csPattern)
                doPatternStrokeFill(0);
            else
                m_out->stroke(m_state);
        }
    }
    // The clip takes effect only now, so W before f does not restrict the fill of its own path.
    doEndPath();
}

// S is the one operator that sends a pattern colour to doPatternStrokeFill; the others that stroke
// go straight to the device.
void Gfx::opStroke(Object*, int) { paint(false, kNoFill, true, true); }
void Gfx::opCloseStroke(Object*, int) { paint(true, kNoFill, true, false); }
void Gfx::opFill(Object*, int) { paint(false, kFill, false, false); }
void Gfx::opEOFill(Object*, int) { paint(false, kEOFill, false, false); }
void Gfx::opFillStroke(Object*, int) { paint(false, kFill, true, false); }
// The lower-case forms b, b* and s differ from B, B* and S in closing the path first.
void Gfx::opCloseFillStroke(Object*, int) { paint(true, kFill, true, false); }
void Gfx::opEOFillStroke(Object*, int) { paint(false, kEOFill, true, false); }
void Gfx::opCloseEOFillStroke(Object*, int) { paint(true, kEOFill, true, false); }
