// The graphics-context output device: paths, colours, shadings, images and text onto a platform context.
#include "devices/PDFOutCG.h"

#include "devices/DrawTextCG.h"

#include "fonts/EmbeddedFont.h"
#include "fonts/GfxFont.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxICCBasedColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxState.h"
#include "graphics/GfxSubpath.h"
#include "pdf/GString.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"
#include "interface/CPrintModeManager.h"
#include "interface/CSettingManager.h"
#include "interface/PrintParameter.h"
#include "photo/PDFOutPassOne.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCFData.h>
#include <driver/utility/CException.h>

#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/ColorTransform.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace pg = platform::graphics;

namespace {

// Colour components are 16.16 fixed point, so 65536 is full intensity and 32768 gives 0.5.
double unit(int component) { return component / 65536.0; }

// Writes three values into out. Without a colour space the result is black, since rgb starts at
// zero and no conversion runs.
void rgbOf(GfxColorSpace* space, GfxColor* color, double* out)
{
    GfxRGB rgb{0, 0, 0};
    if (space)
        space->getRGB(color, &rgb);
    out[0] = unit(rgb.r);
    out[1] = unit(rgb.g);
    out[2] = unit(rgb.b);
}

// The platform refuses larger images, so their pixels are not even allocated.
bool drawableSize(int width, int height)
{
    // The sign tests come first so that the casts to unsigned see positive values only. The
    // product is formed in 64 bits, because 65536 by 65536 would already wrap to 0 in 32.
    return width > 0 && height > 0 && std::uint32_t(width) <= pg::Image::maxDimension
        && std::uint32_t(height) <= pg::Image::maxDimension
        && std::uint64_t(width) * std::uint64_t(height) <= pg::Image::maxPixels;
}

// Whether every sample of a 1-bit mask paints: 0 bits do, or 1 bits for an inverted mask.
bool paintsAll(const std::uint8_t* bits, std::size_t width, std::size_t height, std::size_t rowBytes, bool invert)
{
    // Whole bytes are compared at once, so the pattern sought is eight painting samples in a row.
    const std::uint8_t painting = invert ? 0xFF : 0x00;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + y * rowBytes;
        for (std::size_t x = 0; x < width / 8; ++x)
            if (row[x] != painting)
                return false;
        // The last byte of a row may hold padding, which must not decide the answer. With a width
        // of 10, rest is 2 and used is 0xC0, so the lower six bits are ignored. When the width is
        // a multiple of 8, the test of rest also keeps row[width / 8] from being read beyond the
        // row.
        const unsigned rest = unsigned(width % 8);
        const auto used = std::uint8_t(0xFF << (8 - rest));
        if (rest && (row[width / 8] & used) != (painting & used))
            return false;
    }
    return true;
}

// Converts 16.16 to 8 bits with rounding: 65536 becomes 255 and 32768 becomes 128. The clamp
// catches components slightly outside 0 to 1, which would otherwise wrap in the cast.
std::uint8_t byteOf(int component) { return std::uint8_t(std::clamp((component * 255 + 32768) >> 16, 0, 255)); }

// The colours of a grey or RGB ICCBased image, as its alternate gives them, matched from its profile into
// sRGB, the space every reader shows the new document's device RGB in; nothing for another image, or a
// profile that cannot be read or is of another model.
std::optional<pg::ColorTransform> profileMatching(GfxImageColorMap* map, PDFStream* stream)
{
    // Every early return here means that the pixels stay as they are and are drawn as plain device
    // RGB, so an unreadable profile costs accuracy but not the image.
    GfxColorSpace* space = map->getColorSpace();
    if (!space || space->getMode() != csICCBased)
        return std::nullopt;
    // The alternate's colours are the profile's values only for the device space of its model.
    const GfxColorSpaceMode alternate = static_cast<GfxICCBasedColorSpace*>(space)->getAlt()->getMode();
    if (!(space->getNComps() == 1 && alternate == csDeviceGray) && !(space->getNComps() == 3 && alternate == csDeviceRGB))
        return std::nullopt;
    CCFData data;
    if (PDFOutPassOne::GetColorSpaceData(stream->getDict(), &data) != kDriverNoErr)
        return std::nullopt;
    auto profile = pg::ColorProfile::openData({data.GetBytePtr(), std::size_t(data.GetLength())});
    auto from = profile ? pg::ColorSpace::withProfile(*profile) : nullptr;
    auto to = pg::ColorSpace::named("sRGB");
    // The component count is checked against the image's space, because a profile of another model
    // would read the colour values as something else.
    if (!from || from->components() != space->getNComps() || !to)
        return std::nullopt;
    return pg::ColorTransform::between(*from, *to, pg::RenderingIntent::Default);
}

// Matches the 32-bit pixels, alpha first, through the transform, their alpha kept.
void matchPixels(std::uint8_t* argb, std::size_t pixels, const pg::ColorTransform& transform)
{
    // The transform is given RGBA while the image buffer is ARGB, so the colours go through a copy
    // shifted by one byte. The copy carries an opaque alpha, and only the three colour bytes are
    // copied back, which leaves the alpha in the buffer untouched.
    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(argb + 4 * i + 1, 3, &rgba[4 * i]);
        rgba[4 * i + 3] = 255;
    }
    transform.apply(rgba);
    for (std::size_t i = 0; i < pixels; ++i)
        std::copy_n(&rgba[4 * i], 3, argb + 4 * i + 1);
}

} // namespace

PDFOutCG::PDFOutCG(PDFReference* document, PrintParameter* parameters, PageController* pages, TwoPass* twoPass)
    : m_document(document), m_parameters(parameters), m_pages(pages), m_twoPass(twoPass)
{
    // Without a document m_embeddedFonts stays null, and drawString hands that null on to its
    // drawer.
    if (document)
        m_embeddedFonts = std::make_unique<EmbeddedFont>(document, parameters);
}

PDFOutCG::~PDFOutCG() = default;

// The paint values and the context's state are pushed together, so the size of m_saved is also the
// depth of the context's own stack. The paint is pushed even without a context, which keeps the
// depth arithmetic of the groups and of unwindTo valid.
void PDFOutCG::save()
{
    m_saved.push_back(m_paint);
    if (m_context)
        m_context->saveGState();
}

void PDFOutCG::restore()
{
    // Inside a page attempt no restore reaches the states saved before the page's group began: cairo
    // would then end the group's state and refuse everything after it.
    if (m_attemptFloor && m_saved.size() <= *m_attemptFloor)
        return;
    // A restore without its save would put the context into a lasting error.
    if (m_saved.empty())
        return;
    m_paint = m_saved.back();
    m_saved.pop_back();
    if (m_context)
        m_context->restoreGState();
}

void PDFOutCG::PreProcess() { save(); }
void PDFOutCG::PostProcess() { restore(); }
void PDFOutCG::saveState(GfxState*) { save(); }
void PDFOutCG::restoreState(GfxState*) { restore(); }
void PDFOutCG::endPage() { restore(); }

// A clip can only be narrowed, so the way to widen it again is to go back to the state before it.
// The save that follows keeps the depth as it was, and the restore that ends the page still finds
// its partner.
void PDFOutCG::SetNextClip()
{
    restore();
    save();
}

void PDFOutCG::startPage(int page, GfxState*)
{
    m_pageNumber = unsigned(page);
    // Numbered per page, as pass one numbers them.
    m_imageCount = 0;
    save();
    // Arms the check in fill() for the first rectangle of the page.
    m_firstFillPending = true;
}

void PDFOutCG::physicalEndPage()
{
    // Cairo finishes the drawing it still holds back before the pixel blocks of the page's images
    // are freed below.
    if (m_context)
        cairo_surface_flush(cairo_get_target(m_context->cairo()));
    DiscardAllImage();
    if (m_twoPass)
        m_twoPass->DisposeAllElem();
}

// Sends all drawing of a page into an off-screen group, which EndPageAttempt either paints or
// throws away. Each call needs its EndPageAttempt.
void PDFOutCG::BeginPageAttempt()
{
    // The group's own state sits below every state the page saves.
    save();
    // The floor is taken after the save: with two states saved before, it is 3, and restore() then
    // refuses to go below three until the attempt ends.
    m_attemptFloor = m_saved.size();
    if (m_context)
        cairo_push_group(m_context->cairo());
}

void PDFOutCG::EndPageAttempt(bool keep)
{
    if (!m_attemptFloor)
        return;
    const std::size_t floor = *m_attemptFloor;
    // Transparency groups the page left open lie above the attempt's group on cairo's stack, so
    // they are closed first, innermost first. Otherwise the pop below would take one of them
    // instead of the page.
    while (!m_groupFloors.empty() && m_groupFloors.back() >= floor)
        endTransparencyGroup(nullptr);
    unwindTo(floor);
    // The floor has to go before the closing restore(), which would otherwise refuse to take back
    // the state saved by BeginPageAttempt.
    m_attemptFloor.reset();
    if (!m_context) {
        restore();
        return;
    }
    cairo_t* cr = m_context->cairo();
    if (keep) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else {
        // Popping hands over a pattern the caller owns. Destroying it discards what the attempt
        // drew, and the target keeps what it had before.
        cairo_pattern_destroy(cairo_pop_group(cr));
    }
    restore();
}

// The default matrix is multiplied onto the context's current one like any other change, so a
// second call adds to the first instead of replacing it.
void PDFOutCG::setDefaultCTM(const double* m) { updateCTM(nullptr, m[0], m[1], m[2], m[3], m[4], m[5]); }

void PDFOutCG::updateCTM(GfxState*, double a, double b, double c, double d, double e, double f)
{
    if (!m_context)
        return;
    cairo_matrix_t matrix{a, b, c, d, e, f};
    // Cairo puts a context into a lasting error state on a matrix without an inverse, which would lose
    // the rest of the document. What such a matrix maps has no area, so it becomes a vanishing scale of
    // the same translation instead: nothing visible is drawn under it, and later pages still are.
    const double det = a * d - b * c;
    // Testing det with isfinite also catches NaN entries, which a comparison with 0 would let
    // through. A scale of 0 by 5 moved to (10, 20) becomes a scale of 1e-6 at (10, 20).
    if (!std::isfinite(det) || det == 0 || !std::isfinite(e) || !std::isfinite(f))
        matrix = cairo_matrix_t{1e-6, 0, 0, 1e-6, std::isfinite(e) ? e : 0, std::isfinite(f) ? f : 0};
    cairo_transform(m_context->cairo(), &matrix);
}

void PDFOutCG::updateLineDash(GfxState* state)
{
    if (!m_context)
        return;
    double* dash = nullptr;
    int count = 0;
    double phase = 0;
    state->getLineDash(&dash, &count, &phase);
    // Cairo refuses a pattern of only zeros or with negative entries; such a dash draws solid.
    bool usable = count > 0;
    // The sum tells a dash of only zeros from one with some length: [3 0] has a total of 3 and is
    // kept, while [0 0] and [3 -1] draw solid, as does an empty array.
    double total = 0;
    for (int i = 0; i < count; ++i) {
        usable = usable && dash[i] >= 0;
        total += dash[i];
    }
    if (!usable || total <= 0)
        cairo_set_dash(m_context->cairo(), nullptr, 0, 0);
    else
        cairo_set_dash(m_context->cairo(), dash, count, phase);
}

void PDFOutCG::updateFlatness(GfxState* state)
{
    // A flatness of 0 asks for the device's default in PDF; it becomes 0.1 here, which is also
    // cairo's default tolerance. Smaller values are raised to the same limit.
    if (m_context)
        cairo_set_tolerance(m_context->cairo(), std::max(0.1, double(state->getFlatness())));
}

void PDFOutCG::updateLineJoin(GfxState* state)
{
    // The table is indexed by the PDF join numbers 0 to 2. Another number leaves the join that was
    // set before.
    static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    int join = state->getLineJoin();
    if (m_context && join >= 0 && join <= 2)
        cairo_set_line_join(m_context->cairo(), joins[join]);
}

void PDFOutCG::updateLineCap(GfxState* state)
{
    // Works like the joins: the index is the PDF cap style, and a number outside 0 to 2 changes
    // nothing.
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    int cap = state->getLineCap();
    if (m_context && cap >= 0 && cap <= 2)
        cairo_set_line_cap(m_context->cairo(), caps[cap]);
}

void PDFOutCG::updateMiterLimit(GfxState* state)
{
    if (m_context)
        cairo_set_miter_limit(m_context->cairo(), state->getMiterLimit());
}

void PDFOutCG::updateLineWidth(GfxState* state)
{
    if (m_context)
        cairo_set_line_width(m_context->cairo(), state->getLineWidth());
}

void PDFOutCG::updateFillColor(GfxState* state)
{
    // The colour is converted now but reaches the context only when something is painted, from
    // m_paint. Since save() copies m_paint, colours follow the nesting of the graphics state.
    rgbOf(state->getFillColorSpace(), state->getFillColor(), m_paint.fill);
}

void PDFOutCG::updateStrokeColor(GfxState* state)
{
    rgbOf(state->getStrokeColorSpace(), state->getStrokeColor(), m_paint.stroke);
}

void PDFOutCG::updateFillOpacity(GfxState* state)
{
    // Inside a group the opacity belongs to the objects drawn there, so it goes to m_groupAlpha,
    // which paintPath and drawString read. The group as a whole is later painted with
    // m_paint.alpha. Fill and stroke share m_groupAlpha, so the later update counts for both.
    if (m_inGroup)
        m_groupAlpha = state->getFillOpacity();
    else
        setAlpha(state->getFillOpacity());
}

void PDFOutCG::updateStrokeOpacity(GfxState* state)
{
    if (m_inGroup)
        m_groupAlpha = state->getStrokeOpacity();
    else
        setAlpha(state->getStrokeOpacity());
}

int PDFOutCG::platformBlendMode(int stateMode)
{
    // The result is cast to the platform's enumeration by the caller, so a number outside the
    // sixteen PDF modes must not pass; it draws as Normal.
    if (stateMode < 0 || stateMode > 15)
        return int(pg::BlendMode::Normal);
    // The platform numbers SoftLight before HardLight; the graphics state the other way round.
    if (stateMode == 8)
        return int(pg::BlendMode::HardLight);
    if (stateMode == 9)
        return int(pg::BlendMode::SoftLight);
    // The other fourteen modes have the same number on both sides and pass unchanged.
    return stateMode;
}

void PDFOutCG::updateBlendMode(GfxState* state)
{
    if (m_context)
        m_context->setBlendMode(pg::BlendMode(platformBlendMode(int(state->getBlendMode()))));
}

void PDFOutCG::beginTransparencyGroup(GfxState*)
{
    m_inGroup = true;
    // Notes the depth at which the group starts, so that endTransparencyGroup can take back
    // whatever the group's content saved and did not restore.
    m_groupFloors.push_back(m_saved.size());
    if (m_context)
        cairo_push_group(m_context->cairo());
}

void PDFOutCG::endTransparencyGroup(GfxState*)
{
    m_inGroup = false;
    m_groupAlpha = 1.0;
    // The group ends at the depth it began: cairo refuses to pop a group over states saved inside it.
    if (!m_groupFloors.empty()) {
        unwindTo(m_groupFloors.back());
        m_groupFloors.pop_back();
    }
    if (!m_context)
        return;
    // The group becomes the source and is painted once with one alpha, so overlapping objects
    // inside it do not show through each other. Cairo reports a lasting error for a pop without a
    // push, so each call needs its beginTransparencyGroup.
    cairo_pop_group_to_source(m_context->cairo());
    cairo_paint_with_alpha(m_context->cairo(), m_paint.alpha);
}

// Turns the state's path into the context's current path, without painting or clipping. Callers do
// that afterwards and must test m_context themselves, as nothing is built without one.
void PDFOutCG::DoPath(GfxState* state, PathKind)
{
    if (!m_context)
        return;
    cairo_t* cr = m_context->cairo();
    // Starting empty keeps segments left by an earlier path from being painted or clipped along
    // with this one.
    cairo_new_path(cr);
    GfxPath* path = state->getPath();
    // A single closed subpath of five points may be an axis-aligned rectangle, which is passed on
    // as one. Anything else falls through to the general loop.
    if (path->getNumSubpaths() == 1 && path->getSubpath(0)->getNumPoints() == 5) {
        GfxSubpath* s = path->getSubpath(0);
        double x[5], y[5];
        for (int i = 0; i < 5; ++i) {
            x[i] = s->getX(i);
            y[i] = s->getY(i);
        }
        if (x[4] == x[0] && y[4] == y[0]) {
            // Here the first side is vertical, as in (0,0), (0,50), (100,50), (100,0), (0,0). The
            // minimum and the absolute difference give a positive size whichever corner the path
            // starts from. This case does not touch m_lastRect.
            if (x[0] == x[1] && x[2] == x[3] && y[0] == y[3] && y[1] == y[2]) {
                cairo_rectangle(cr, std::min(x[0], x[2]), std::min(y[0], y[1]), std::fabs(x[2] - x[0]),
                    std::fabs(y[1] - y[0]));
                cairo_close_path(cr);
                return;
            }
            // Here the first side is horizontal, the order in which the PDF operator re draws.
            // Only this case records m_lastRect, which fill() reads: (10,20), (110,20), (110,70),
            // (10,70), (10,20) gives 10, 20, 100, 50.
            if (x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3]) {
                m_lastRect[0] = std::min(x[0], x[1]);
                m_lastRect[1] = std::min(y[0], y[2]);
                m_lastRect[2] = std::fabs(x[1] - x[0]);
                m_lastRect[3] = std::fabs(y[2] - y[0]);
                cairo_rectangle(cr, m_lastRect[0], m_lastRect[1], m_lastRect[2], m_lastRect[3]);
                cairo_close_path(cr);
                return;
            }
        }
    }
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
        GfxSubpath* s = path->getSubpath(i);
        int n = s->getNumPoints();
        if (n == 0)
            continue;
        cairo_move_to(cr, s->getX(0), s->getY(0));
        for (int j = 1; j < n;) {
            // A curve flag at j makes points j to j + 2 the two control points and the end point
            // of one curve. With four points, j = 1 passes since 3 < 4, and the loop ends at j =
            // 4. A curve cut short by the end of the subpath is drawn as straight lines, so no
            // point past the end is read.
            if (s->getCurve(j) && j + 2 < n) {
                cairo_curve_to(cr, s->getX(j), s->getY(j), s->getX(j + 1), s->getY(j + 1), s->getX(j + 2),
                    s->getY(j + 2));
                j += 3;
            } else {
                cairo_line_to(cr, s->getX(j), s->getY(j));
                ++j;
            }
        }
        if (s->isClosed())
            cairo_close_path(cr);
    }
}

// Needs a context and a path just built by DoPath. Cairo's stroke and fill both use up the current
// path, so filling and then stroking one shape takes a DoPath for each.
void PDFOutCG::paintPath(GfxState* state, bool strokeIt, bool evenOdd)
{
    cairo_t* cr = m_context->cairo();
    const double* rgb = strokeIt ? m_paint.stroke : m_paint.fill;
    // Outside a group the opacity is read from the state itself and not from m_paint.alpha, which
    // holds a single value for both fill and stroke.
    double alpha = m_inGroup ? m_groupAlpha : strokeIt ? state->getStrokeOpacity() : state->getFillOpacity();
    cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], alpha);
    if (strokeIt) {
        cairo_stroke(cr);
        return;
    }
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void PDFOutCG::stroke(GfxState* state)
{
    DoPath(state, kStrokePath);
    if (m_context)
        paintPath(state, true, false);
}

void PDFOutCG::fill(GfxState* state)
{
    // Cleared first, so that a rectangle found below can only come from this path and not from an
    // earlier fill.
    m_lastRect[0] = m_lastRect[1] = m_lastRect[2] = m_lastRect[3] = 0;
    DoPath(state, kFillPath);
    if (!m_context)
        return;
    bool haveRect = m_lastRect[2] != 0 || m_lastRect[3] != 0;
    // In this mode the first recorded rectangle filled on a page is left out if it is white.
    // Whatever its colour, it clears the flag, so later white rectangles are painted. Other shapes
    // before it leave the flag set.
    if ((m_passMode3 & kObjectDistinction) && m_firstFillPending && haveRect) {
        m_firstFillPending = false;
        GfxRGB rgb{0, 0, 0};
        if (state->getFillColorSpace())
            state->getFillColorSpace()->getRGB(state->getFillColor(), &rgb);
        // Allows for rounding in the colour conversion: 65471 / 65536 + 0.001 just reaches 1 and
        // counts as full, while 65470 stays below and does not.
        auto isOne = [](int c) { return std::floor(c / 65536.0 + 0.001) == 1; };
        if (isOne(rgb.r) && isOne(rgb.g) && isOne(rgb.b)) {
            // Drops the path that the skipped fill would have used up.
            cairo_new_path(m_context->cairo());
            return;
        }
    }
    paintPath(state, false, false);
}

void PDFOutCG::eoFill(GfxState* state)
{
    // An even-odd fill takes no part in the check for the first white rectangle; it is painted
    // whatever its colour.
    DoPath(state, kFillPath);
    if (m_context)
        paintPath(state, false, true);
}

void PDFOutCG::clip(GfxState* state)
{
    DoPath(state, kClipPath);
    if (!m_context)
        return;
    cairo_set_fill_rule(m_context->cairo(), CAIRO_FILL_RULE_WINDING);
    // Cairo intersects the path with the clip already in force and uses the path up. Only a
    // restore() to an earlier state widens the clip again.
    cairo_clip(m_context->cairo());
}

void PDFOutCG::eoClip(GfxState* state)
{
    DoPath(state, kClipPath);
    if (!m_context)
        return;
    cairo_set_fill_rule(m_context->cairo(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_context->cairo());
}

void PDFOutCG::doRadialShading(GfxState*, GfxRadialShading* shading)
{
    if (!m_context || !shading)
        return;
    // Evaluating the shading's colours can raise, so the body runs where the states it saved are
    // taken back.
    unwinding([&] { radialShadingBody(shading); });
}

void PDFOutCG::radialShadingBody(GfxRadialShading* shading)
{
    save();
    double x0, y0, r0, x1, y1, r1;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
    // The colour is sampled at the gradient's own parameter 0 to 1, as the platform's evaluator was
    // asked for it; enough stops that the steps stay below one 8-bit level for smooth functions.
    constexpr int stops = 256;
    // Owns the pattern, so it is released also when getColor raises in the loop below. Setting it
    // as a source takes a reference of its own, so the release at the end does no harm.
    struct Pattern {
        cairo_pattern_t* pattern;
        ~Pattern() { cairo_pattern_destroy(pattern); }
    } owned{pattern};
    // The bound is inclusive, which gives 257 stops with one exactly at 0 and one at 1; i = 128
    // lands on 0.5.
    for (int i = 0; i <= stops; ++i) {
        double t = double(i) / stops;
        GfxColor color;
        shading->getColor(t, &color);
        double rgb[3];
        rgbOf(shading->getColorSpace(), &color, rgb);
        cairo_pattern_add_color_stop_rgb(pattern, t, rgb[0], rgb[1], rgb[2]);
    }
    // The platform extends both ends or neither.
    cairo_pattern_set_extend(pattern,
        shading->getExtend0() || shading->getExtend1() ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    // A pattern in an error state would pass its error on to the context and stop all later
    // drawing, so such a shading is skipped.
    if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
        cairo_set_source(m_context->cairo(), pattern);
        // Paints everything within the current clip, so the clip set beforehand gives the shading
        // its outline.
        cairo_paint(m_context->cairo());
    }
    restore();
}

int PDFOutCG::drawString(GfxState* state, GString* text)
{
    int mode = state->getRender();
    GfxFont* font = state->getFont();
    // An empty string, a missing font and mode 3, invisible text, draw nothing and are no error.
    if (!text || text->getLength() == 0 || !font || mode < 0 || mode == 3)
        return 0;
    // The clipping modes of a Type 3 font are reduced to plain painting: 4, 5 and 6 become 0, 1
    // and 2, so no clip is set after the string.
    if (font->getType() == fontTypeType3 && mode > 3)
        mode -= 4;
    int length = text->getLength();
    DrawTextCG drawer(state, font, text, nullptr, m_embeddedFonts.get(), m_context.get(), length, m_pageNumber);
    drawer.SetPaint(m_paint.fill, m_inGroup ? m_groupAlpha : state->getFillOpacity(), m_paint.stroke,
        m_inGroup ? m_groupAlpha : state->getStrokeOpacity(), state->getLineWidth());
    // Two kinds of failure are kept apart: a fatal one is reported to the interpreter, while a
    // drawer that is merely not ready skips this string and lets the page go on.
    if (drawer.IsFatal())
        return kFatalTextError;
    if (!drawer.IsReady())
        return 0;
    const char* p = text->getCString();
    double x = 0, y = 0;
    const double* tm = state->getTextMat();
    while (length > 0) {
        unsigned code = 0;
        unsigned unicode[DrawTextBase::kMaxUnicode] = {};
        int count = 0;
        double dx = 0, dy = 0, ox = 0, oy = 0;
        int used = font->getNextChar(p, length, &code, unicode, DrawTextBase::kMaxUnicode, &count, &dx, &dy, &ox, &oy);
        // Forces progress of at least one byte, as the loop would never end on a code the font
        // cannot read.
        if (used < 1)
            used = 1;
        // In a simple font a code without a Unicode value is not drawn, except code 0, a Type 1C
        // font or an embedded Type 1 font. A skipped code still advances the position below, so
        // the rest of the string keeps its place.
        bool drawn = font->isCIDFont() || count > 0 || code == 0 || font->getType() == fontTypeType1C
            || (font->getType() == fontTypeType1 && drawer.IsEmbedded());
        if (drawn) {
            setAlpha(mode == 1 ? state->getStrokeOpacity() : state->getFillOpacity());
            drawer.SetData(code, unicode, count, p, x, y);
            drawer.MakeFontData(mode);
        }
        // Advances in text space: the glyph's width scaled by the font size, then the spacing, all
        // scaled horizontally.
        const double spacing = state->getCharSpace() + (code == 32 ? state->getWordSpace() : 0);
        // With a width of 0.5, size 12, character spacing 1 and horizontal scaling 0.5, x grows by
        // (6 + 1) * 0.5 = 3.5. Word spacing is added for code 32 alone.
        x += (dx * state->getFontSize() + spacing) * state->getHorizScaling();
        y += dy * state->getFontSize();
        if (mode & 8) {
            double s = state->getFontSize(), h = state->getHorizScaling();
            state->setCurPos(state->getCurX() + dx * s * h * tm[0] + dy * s * h * tm[2], state->getCurY());
        }
        p += used;
        length -= used;
    }
    drawer.FlushGlyphs();
    if (mode & 8) {
        clip(state);
    } else if (mode >= 4 && mode <= 7) {
        // Modes 4 to 7 add the state's path to the clip. Clearing it afterwards keeps it out of
        // the next path the page builds.
        clip(state);
        state->clearPath();
    }
    return drawer.IsFatal() ? kFatalTextError : 0;
}

std::uint8_t* PDFOutCG::newImageBlock(std::size_t size)
{
    // A failed allocation gives null instead of raising, and the callers then leave out that
    // image. The block belongs to m_imageBlocks, so its pixels outlive the drawing call and go
    // only with DiscardAllImage().
    std::uint8_t* block = new (std::nothrow) std::uint8_t[size];
    if (block)
        m_imageBlocks.emplace_back(block);
    return block;
}

void PDFOutCG::DiscardAllImage() { m_imageBlocks.clear(); }

void PDFOutCG::drawWithAlpha(const std::function<void()>& draw)
{
    cairo_t* cr = m_context->cairo();
    double alpha = m_paint.alpha;
    if (alpha >= 1) {
        draw();
        return;
    }
    // The image is drawn into a group first, so the opacity multiplies with the image's own alpha:
    // a half-transparent pixel at opacity 0.5 ends at a quarter. At full opacity the group is not
    // needed.
    cairo_push_group(cr);
    draw();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Inside a page attempt depth must not be below the attempt's floor: restore() stops there, and
// the loop would not end.
void PDFOutCG::unwindTo(std::size_t depth)
{
    while (m_saved.size() > depth)
        restore();
}

void PDFOutCG::unwinding(const std::function<void()>& body)
{
    // A stream that fails to decode, or a function that cannot be evaluated, raises; the states saved
    // for the drawing go with it.
    const std::size_t depth = m_saved.size();
    // Only a raise is unwound; a body that returns normally must have balanced its own saves. The
    // exception goes on to the caller.
    try {
        body();
    } catch (...) {
        unwindTo(depth);
        throw;
    }
}

void PDFOutCG::drawImageMask(GfxState* state, Object* xObject, PDFStream* stream, int w, int h, bool invert,
    bool inlineImage)
{
    unwinding([&] { drawImageMaskBody(state, xObject, stream, w, h, invert, inlineImage); });
}

void PDFOutCG::drawImage(GfxState* state, Object* xObject, PDFStream* stream, int w, int h, GfxImageColorMap* map,
    int* maskColors, bool inlineImage, int kind)
{
    unwinding([&] { drawImageBody(state, xObject, stream, w, h, map, maskColors, inlineImage, kind); });
}

void PDFOutCG::drawImageMaskBody(GfxState* state, Object* xObject, PDFStream* stream, int w, int h, bool invert,
    bool inlineImage)
{
    // The default draws nothing but reads past the data of an inline image, so the interpreter
    // does not take pixel bytes for operators.
    if (!m_context || !drawableSize(w, h)) {
        PDFOut::drawImageMask(state, xObject, stream, w, h, invert, inlineImage);
        return;
    }
    save();
    // PDF maps an image onto the unit square. After this scale one sample is one unit, so the
    // drawing calls below can use a rectangle of w by h.
    cairo_scale(m_context->cairo(), 1.0 / w, 1.0 / h);
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes.
    std::size_t rowBytes = (std::size_t(w) + 7) / 8;
    std::size_t size = rowBytes * std::size_t(h);
    std::uint8_t* bits = newImageBlock(size);
    if (bits) {
        // A stream that ends early leaves 1 bits in the rest, which do not paint unless the mask
        // is inverted.
        std::fill(bits, bits + size, 0xFF);
        stream->reset();
        for (std::size_t i = 0; i < size; ++i) {
            int c = stream->getChar();
            if (c == EOF)
                break;
            bits[i] = std::uint8_t(c);
        }
        stream->close();
        // Sampled at pixel centres, a mask thinner than a unit of the surface's grid covers none of them
        // and is dropped. A thin mask that paints all over (a table rule) is filled as its rectangle is;
        // another one is sampled smoothly, which keeps most of it.
        double acrossX = w, acrossY = 0, downX = 0, downY = h;
        cairo_user_to_device_distance(m_context->cairo(), &acrossX, &acrossY);
        cairo_user_to_device_distance(m_context->cairo(), &downX, &downY);
        const bool thin = std::hypot(acrossX, acrossY) < 1 || std::hypot(downX, downY) < 1;
        if (thin && paintsAll(bits, std::size_t(w), std::size_t(h), rowBytes, invert)) {
            m_context->setFillColor(float(m_paint.fill[0]), float(m_paint.fill[1]), float(m_paint.fill[2]),
                float(m_paint.alpha));
            m_context->fillRect(pg::Rect{0, 0, float(w), float(h)});
            restore();
            return;
        }
        // The decode pair states the same rule as paintsAll: 0 bits paint with {0, 1}, and 1 bits
        // with {1, 0}.
        auto mask = pg::Image::createMask(std::uint32_t(w), std::uint32_t(h), 1, std::uint32_t(rowBytes),
            pg::DataProvider::withBytes(bits, size), invert ? std::vector<float>{1, 0} : std::vector<float>{0, 1},
            thin);
        if (mask) {
            // Anti-aliasing stays on: without it the PDF surface snaps the mask's clip to whole points,
            // and a mask thinner than that (a table rule) would be dropped, where a fill of its rectangle
            // keeps it.
            m_context->setFillColor(float(m_paint.fill[0]), float(m_paint.fill[1]), float(m_paint.fill[2]),
                float(m_paint.alpha));
            m_context->drawImage(pg::Rect{0, 0, float(w), float(h)}, **mask);
        }
    }
    restore();
}

void PDFOutCG::drawImageBody(GfxState* state, Object* xObject, PDFStream* stream, int w, int h, GfxImageColorMap* map,
    int* maskColors, bool inlineImage, int kind)
{
    // Counted before any return, so that images not drawn and soft masks take a number too.
    // DoDrawImageGlint finds the processed image by this number, and a skipped count would shift
    // every later one on the page.
    ++m_imageCount;
    if (!m_context || !map || !drawableSize(w, h)) {
        PDFOut::drawImage(state, xObject, stream, w, h, map, maskColors, inlineImage, kind);
        return;
    }
    // A soft mask is never looked up among the processed images. An answer of 0 means the image
    // has been dealt with; anything else lets the original be drawn here.
    if (kind != 1 && (m_passMode3 & 0x5) && DoDrawImageGlint(state, maskColors, kind) == 0)
        return;
    save();
    cairo_scale(m_context->cairo(), double(float(1.0 / w)), double(float(1.0 / h)));
    setAlpha(kind == 1 || maskColors ? 1.0 : state->getFillOpacity());
    int comps = map->getNumPixelComps();
    ImageStream image(stream, w, comps, map->getBits());
    std::size_t pixels = std::size_t(w) * std::size_t(h);
    if (kind == 1) {
        // A soft mask is not drawn but kept for the next image, so it has to arrive directly
        // before the image it belongs to. It starts opaque, and rows missing from a short stream
        // stay so.
        m_softMask.assign(pixels, 0xFF);
        m_hasSoftMask = true;
        if (comps == 1)
            image.ResetWithComps();
        else
            image.Reset();
        for (int row = 0; row < h; ++row) {
            std::uint8_t* line = image.GetLine();
            if (!line)
                break;
            std::copy(line, line + w, m_softMask.begin() + std::ptrdiff_t(row) * w);
        }
        stream->close();
        restore();
        return;
    }
    std::uint8_t* data = newImageBlock(pixels * 4);
    if (!data) {
        restore();
        return;
    }
    image.Reset();
    bool withAlpha = kind == 2 || maskColors;
    std::uint8_t pixel[gfxColorMaxComps] = {};
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixels missing at the end of the stream are taken as zero samples, so the image keeps
        // its full size.
        if (!image.GetPixel(pixel))
            std::fill(pixel, pixel + comps, 0);
        GfxRGB rgb{0, 0, 0};
        map->getRGB(pixel, &rgb);
        std::uint8_t alpha = 255;
        if (kind == 2)
            alpha = m_hasSoftMask && i < m_softMask.size() ? m_softMask[i] : 255;
        else if (maskColors) {
            // Colour-key masking compares the raw samples, before conversion. With the ranges 250
            // to 255 for three components, (252, 255, 250) becomes transparent, while (252, 255,
            // 249) stays opaque because one component lies outside.
            bool inside = true;
            for (int c = 0; c < comps && inside; ++c)
                inside = pixel[c] >= maskColors[2 * c] && pixel[c] <= maskColors[2 * c + 1];
            alpha = inside ? 0 : 255;
        }
        std::uint8_t* out = data + 4 * i;
        out[0] = alpha;
        out[1] = byteOf(rgb.r);
        out[2] = byteOf(rgb.g);
        out[3] = byteOf(rgb.b);
    }
    stream->close();
    if (auto matching = profileMatching(map, stream))
        matchPixels(data, pixels, *matching);
    // Each pixel is four bytes with alpha first. Without masking the first byte is declared as
    // skipped, so the image counts as opaque.
    pg::ImageLayout layout{std::uint32_t(w), std::uint32_t(h), 8, 32, std::uint32_t(w) * 4,
        std::uint32_t(withAlpha ? pg::AlphaInfo::First : pg::AlphaInfo::NoneSkipFirst)};
    auto made = pg::Image::create(layout, pg::ColorSpace::deviceRGB(), pg::DataProvider::withBytes(data, pixels * 4));
    if (made)
        drawWithAlpha([&] { m_context->drawImage(pg::Rect{0, 0, float(w), float(h)}, **made); });
    // A soft mask serves one image only; left in place, it would also be applied to a later one of
    // kind 2.
    m_softMask.clear();
    m_hasSoftMask = false;
    restore();
}

// Draws the version of the image that the first pass processed, if there is one. The answer 101
// means there is none to draw and nothing has been changed, so the caller goes on with the
// original. The answer 0 ends the matter, even if memory ran out and nothing was drawn.
int PDFOutCG::DoDrawImageGlint(GfxState* state, int* maskColors, int kind)
{
    pm_image_param* group = nullptr;
    SSamplingImageInfo* piece = m_twoPass ? m_twoPass->FindProcessed(std::int64_t(m_imageCount), &group) : nullptr;
    if (!piece || !m_context)
        return 101;
    // The processed image has its own size, which may differ from the original's. The scale
    // further down uses it, so the picture still fills the same unit square.
    const std::int64_t w = piece->outputWidth, h = piece->outputHeight;
    if (w <= 0 || h <= 0 || !drawableSize(int(w), int(h)))
        return 101;
    // A missing tone setting is the driver library's error, raised to the rewrite driver.
    std::int32_t tone = 0;
    CPrintModeManager* modes = m_parameters ? m_parameters->GetPrintModeManager() : nullptr;
    // May raise, but it runs before save(), so there is no state of this method to take back.
    if (modes && modes->GetSettingManager())
        ThrowIfError(modes->GetSettingManager()->GetData("GlintTone", &tone));
    // The pixels are in the space pass one left them in: Adobe RGB (1998) only for the wide working
    // spaces (code 0); converted into sRGB, or plain RGB, they are drawn as device RGB.
    const bool wide = m_twoPass->IsAboveGlintVersion(15) && tone != 6 && group && group->colorSpace == 0;
    save();
    setAlpha(maskColors ? 1.0 : state->getFillOpacity());
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    std::uint8_t* data = newImageBlock(pixels * 4);
    if (!data) {
        restore();
        return 0;
    }
    // The mask is used only if it has exactly as many pixels as the processed image; otherwise the
    // rows below would read it at wrong places. Without it every pixel is opaque.
    const bool withAlpha = kind == 2 && m_hasSoftMask && m_softMask.size() == pixels;
    // The processed rows run from the bottom of the image up; the soft mask's from the top down.
    for (std::int64_t row = 0; row < h; ++row) {
        const std::uint8_t* in = piece->outputPixels + std::size_t(row) * std::size_t(w) * 3;
        std::uint8_t* out = data + std::size_t(row) * std::size_t(w) * 4;
        // Turns the row around: with 100 rows, row 0 of the pixels takes row 99 of the mask.
        const std::uint8_t* mask = withAlpha ? m_softMask.data() + std::size_t(h - 1 - row) * std::size_t(w) : nullptr;
        for (std::int64_t x = 0; x < w; ++x) {
            out[4 * x] = mask ? mask[x] : 255;
            out[4 * x + 1] = in[3 * x];
            out[4 * x + 2] = in[3 * x + 1];
            out[4 * x + 3] = in[3 * x + 2];
        }
    }
    // Together with the translation this maps y to (h - y) / h, so y = 0 lands on 1 and y = h on
    // 0. That turns the bottom-up rows upright.
    cairo_scale(m_context->cairo(), 1.0 / double(w), -1.0 / double(h));
    cairo_translate(m_context->cairo(), 0, -double(h));
    pg::ImageLayout layout{std::uint32_t(w), std::uint32_t(h), 8, 32, std::uint32_t(w) * 4,
        std::uint32_t(withAlpha ? pg::AlphaInfo::First : pg::AlphaInfo::NoneSkipFirst)};
    auto space = wide ? pg::ColorSpace::withProfile(pg::ColorProfile::adobeRGB1998()) : pg::ColorSpace::deviceRGB();
    // If the wide space could not be made, the pixels are drawn as device RGB instead of being
    // lost.
    auto made = pg::Image::create(layout, space ? space : pg::ColorSpace::deviceRGB(),
        pg::DataProvider::withBytes(data, pixels * 4));
    if (made)
        drawWithAlpha([&] { m_context->drawImage(pg::Rect{0, 0, float(w), float(h)}, **made); });
    // The mask is spent here as well, because the caller returns at once and does not reach its
    // own clearing.
    m_softMask.clear();
    m_hasSoftMask = false;
    restore();
    return 0;
}
