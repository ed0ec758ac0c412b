/*
 * Draws shapes, glyphs, images and PDF pages on a cairo context whose user space has y pointing up
 * from the bottom left. Cairo has a single source for filling and stroking, so the two colours are
 * kept here and set as the source just before use; saveGState and restoreGState stack them in step
 * with cairo's own state. Drawing methods call willDraw, change cairo's state between a save and a
 * restore, then call didDraw. adopt must supply a cairo context before anything is drawn.
 */
#include <platform/graphics/Context.h>

#include <platform/graphics/Font.h>
#include <platform/graphics/Image.h>
#include <platform/graphics/PdfPage.h>

#include <platform/graphics/ColorTransform.h>
#include "GlyphPath.h"
#include "PdfDocumentState.h"

#include <cairo.h>
#include <glib-object.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform::graphics {

namespace {

bool cairoOperator(BlendMode mode, cairo_operator_t& op)
{
    // The enumerator's value is the index, so an operator must stand at the position its mode has
    // in BlendMode.
    static const cairo_operator_t table[] = {CAIRO_OPERATOR_OVER, CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_SCREEN,
        CAIRO_OPERATOR_OVERLAY, CAIRO_OPERATOR_DARKEN, CAIRO_OPERATOR_LIGHTEN, CAIRO_OPERATOR_COLOR_DODGE,
        CAIRO_OPERATOR_COLOR_BURN, CAIRO_OPERATOR_SOFT_LIGHT, CAIRO_OPERATOR_HARD_LIGHT, CAIRO_OPERATOR_DIFFERENCE,
        CAIRO_OPERATOR_EXCLUSION, CAIRO_OPERATOR_HSL_HUE, CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
        CAIRO_OPERATOR_HSL_LUMINOSITY, CAIRO_OPERATOR_CLEAR, CAIRO_OPERATOR_SOURCE, CAIRO_OPERATOR_IN,
        CAIRO_OPERATOR_OUT, CAIRO_OPERATOR_ATOP, CAIRO_OPERATOR_DEST_OVER, CAIRO_OPERATOR_DEST_IN,
        CAIRO_OPERATOR_DEST_OUT, CAIRO_OPERATOR_DEST_ATOP, CAIRO_OPERATOR_XOR};
    auto index = static_cast<std::size_t>(mode);
    // This mode is settled before the range test, so it needs no place in the table.
    if (mode == BlendMode::PlusLighter) {
        op = CAIRO_OPERATOR_ADD;
        return true;
    }
    if (index >= sizeof table / sizeof table[0])
        return false; // cairo has no "plus darker"
    op = table[index];
    return true;
}

// Poppler draws a page top-down from the top left of its rotated crop box; this maps those
// coordinates back to the page's user space.
cairo_matrix_t popplerToUser(const Rect& crop, int rotation)
{
    // For a crop box from (10, 20) to (210, 320), the Poppler point (5, 7) becomes (15, 313)
    // unrotated and (17, 25) at 90 degrees.
    double x1 = crop.minX(), y1 = crop.minY(), x2 = crop.maxX(), y2 = crop.maxY();
    cairo_matrix_t m;
    switch (rotation) {
    case 90: // u = y - y1, v = x - x1
        cairo_matrix_init(&m, 0, 1, 1, 0, x1, y1);
        break;
    case 180: // u = x2 - x, v = y - y1
        cairo_matrix_init(&m, -1, 0, 0, 1, x2, y1);
        break;
    case 270: // u = y2 - y, v = x2 - x
        cairo_matrix_init(&m, 0, -1, -1, 0, x2, y2);
        break;
    default: // u = x - x1, v = y2 - y
        cairo_matrix_init(&m, 1, 0, 0, -1, x1, y2);
        break;
    }
    return m;
}

// The same pixels drawn again into a PDF are written once: cairo keeps one image object per unique
// identifier, so each image gets one made of its size, kind and pixels (two 64-bit hashes).
void identifyImage(cairo_surface_t* surface, std::uint32_t width, std::uint32_t height, bool mask)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(surface));
    std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    // The two hashes combine a word differently, one by exclusive or and one by addition, so a
    // clash in one need not be a clash in the other.
    auto mix = [&](std::uint64_t word) {
        a = (a ^ word) * 0x100000001b3ull;
        b = (b + word) * 0x9e3779b97f4a7c15ull;
        b ^= b >> 29;
    };
    mix(width);
    mix(height);
    mix(mask ? 1 : 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = data + std::size_t(y) * stride;
        std::size_t x = 0;
        // Only the pixels of a row are hashed, not what the stride may add after them. A row 3
        // pixels wide has 12 bytes: one 8-byte word here, then 4 single bytes below.
        for (; x + 8 <= std::size_t(width) * 4; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, 8);
            mix(word);
        }
        for (; x < std::size_t(width) * 4; ++x)
            mix(row[x]);
    }
    char text[40];
    // Two 16-digit numbers give 32 characters, which fit the buffer with their terminator. The
    // terminator is not copied, since cairo is told the length.
    const int length = std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a),
        static_cast<unsigned long long>(b));
    auto* id = static_cast<unsigned char*>(std::malloc(std::size_t(length)));
    if (!id)
        return;
    std::memcpy(id, text, std::size_t(length));
    // Once this succeeds cairo owns the identifier and frees it with the surface's data; after a
    // failure it still belongs to this function.
    if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, id, (unsigned long)length, std::free, id)
        != CAIRO_STATUS_SUCCESS)
        std::free(id);
}

} // namespace

Context::~Context()
{
    if (m_cr)
        cairo_destroy(m_cr);
}

void Context::adopt(_cairo* cr, double height)
{
    // No reference is added: the caller's own passes to this object, and the destructor gives it
    // up.
    m_cr = cr;
    if (m_cr)
        resetUserSpace(0, 0, height);
}

void Context::resetUserSpace(double originX, double originY, double height)
{
    // Starting from the identity replaces the old matrix instead of adding to it. With origin 0, 0
    // and height 100, the user point (10, 20) lands on the device point (10, 80).
    cairo_identity_matrix(m_cr);
    cairo_translate(m_cr, -originX, height + originY);
    cairo_scale(m_cr, 1, -1);
}

void Context::setShouldAntialias(bool antialias)
{
    cairo_set_antialias(m_cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

bool Context::setBlendMode(BlendMode mode)
{
    cairo_operator_t op;
    // A mode without a cairo operator leaves the current one in force.
    if (!cairoOperator(mode, op))
        return false;
    cairo_set_operator(m_cr, op);
    return true;
}

void Context::setFillColor(float red, float green, float blue, float alpha)
{
    m_fill[0] = red;
    m_fill[1] = green;
    m_fill[2] = blue;
    m_fill[3] = alpha;
}

void Context::fillRect(Rect rect)
{
    willDraw();
    // The save covers the source but not the current path, which cairo_fill consumes, so a
    // rectangle is filled when no other path is being built.
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    didDraw();
}

void Context::clearRect(Rect rect)
{
    willDraw();
    cairo_save(m_cr);
    // This operator erases whatever the source colour is; the restore brings the blend mode back.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    didDraw();
}

void Context::setStrokeColor(float red, float green, float blue, float alpha)
{
    m_stroke[0] = red;
    m_stroke[1] = green;
    m_stroke[2] = blue;
    m_stroke[3] = alpha;
}

void Context::setLineWidth(float width) { cairo_set_line_width(m_cr, width); }

void Context::setLineDash(float phase, std::vector<float> lengths)
{
    // An empty list turns dashing off. A negative length or a NaN, which the negated comparison
    // also catches, leaves the former dash in place.
    std::vector<double> dashes(lengths.begin(), lengths.end());
    for (double length : dashes)
        if (!(length >= 0))
            return; // cairo would put the context into an error state for good
    cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), phase);
}

void Context::beginPath() { cairo_new_path(m_cr); }
void Context::moveToPoint(Point point) { cairo_move_to(m_cr, point.x, point.y); }
void Context::addLineToPoint(Point point) { cairo_line_to(m_cr, point.x, point.y); }
void Context::closePath() { cairo_close_path(m_cr); }
void Context::addRect(Rect rect) { cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height); }

void Context::addEllipseInRect(Rect rect)
{
    // A side of zero would make the scale below impossible to invert, which cairo treats as a
    // lasting error.
    if (rect.isEmpty())
        return;
    // The unit circle is stretched to the rectangle: for x 10, y 20, width 40 and height 20 the
    // centre is (30, 30) and the radii are 20 and 10. Cairo transforms points as they are added,
    // so the restore below leaves the ellipse in place.
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.x + rect.width / 2, rect.y + rect.height / 2);
    cairo_scale(m_cr, rect.width / 2, rect.height / 2);
    // Without a new sub-path the arc would be joined by a line to the current point.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_close_path(m_cr);
    cairo_restore(m_cr);
}

void Context::drawPath(PathMode mode)
{
    const bool fill = mode != PathMode::Stroke;
    const bool stroke = mode == PathMode::Stroke || mode == PathMode::FillStroke || mode == PathMode::EvenOddFillStroke;
    const bool evenOdd = mode == PathMode::EvenOddFill || mode == PathMode::EvenOddFillStroke;
    willDraw();
    cairo_save(m_cr);
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (fill) {
        cairo_set_source_rgba(m_cr, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
        // The path is kept for the stroke, which is painted after the fill and so lies over its
        // inner half.
        cairo_fill_preserve(m_cr);
    }
    if (stroke) {
        cairo_set_source_rgba(m_cr, m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]);
        cairo_stroke_preserve(m_cr);
    }
    cairo_restore(m_cr);
    // The path is not part of the state cairo restores, so it is dropped by hand; otherwise the
    // next drawing would begin with it.
    cairo_new_path(m_cr);
    didDraw();
}

void Context::clipToRect(Rect rect)
{
    // A path left from before would become part of the clip. The clip itself is intersected with
    // the one in force, so it can only shrink until a restore.
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_cr);
}

void Context::clipToPath(bool evenOdd)
{
    cairo_set_fill_rule(m_cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
    // A save and restore around the clip would undo the clip too, so the fill rule is put back
    // directly.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void Context::translateCTM(float x, float y) { cairo_translate(m_cr, x, y); }
void Context::scaleCTM(float x, float y) { cairo_scale(m_cr, x, y); }
void Context::rotateCTM(float radians) { cairo_rotate(m_cr, radians); }

void Context::concatCTM(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &m);
}

AffineTransform Context::ctm() const
{
    // The result includes the flip set by resetUserSpace: after adopt with height 100, d is -1 and
    // ty is 100.
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    return {float(m.xx), float(m.yx), float(m.xy), float(m.yy), float(m.x0), float(m.y0)};
}

void Context::saveGState()
{
    // Cairo's stack, the depth and the colour stack grow together here and shrink together in
    // restoreGState; a bare cairo_save elsewhere must be matched within its own method.
    cairo_save(m_cr);
    ++m_saveDepth;
    m_savedColours.push_back({m_fill[0], m_fill[1], m_fill[2], m_fill[3], m_stroke[0], m_stroke[1], m_stroke[2], m_stroke[3]});
}

void Context::restoreGState()
{
    // cairo puts a context into a permanent error state on an unmatched restore.
    if (m_saveDepth == 0)
        return;
    --m_saveDepth;
    cairo_restore(m_cr);
    // The first four numbers are the fill colour and the last four the stroke colour, as
    // saveGState pushed them.
    const auto& colours = m_savedColours.back();
    std::copy(colours.begin(), colours.begin() + 4, m_fill);
    std::copy(colours.begin() + 4, colours.end(), m_stroke);
    m_savedColours.pop_back();
}

void Context::unwindGStates()
{
    // Going through restoreGState brings the colours back as well, to those held at the outermost
    // save.
    while (m_saveDepth > 0)
        restoreGState();
}

namespace {

// The renderer makes its process-wide colour profiles on the first page it draws, and only reads them
// after: pages drawn at the same time before they exist would each make and replace them while the
// others use them. So pages are drawn one at a time until one has been drawn, and at will after.
std::mutex& firstDrawingMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Stored with release and loaded with acquire, so a thread that sees true also sees the profiles
// made before it.
std::atomic<bool>& profilesMade()
{
    static std::atomic<bool> made{false};
    return made;
}

} // namespace

bool Context::drawPdfPage(const PdfPage& page)
{
    auto& state = *page.state();
    // The document's mutex is taken before the shared one below; other code that needs both must
    // keep this order. It is held throughout, so pages of one document are drawn one after
    // another.
    std::lock_guard lock(state.mutex);
    // Locked only while the flag is false, and then held until return. A thread that waited here
    // draws under the lock too and sets the flag again, which changes nothing.
    std::unique_lock first(firstDrawingMutex(), std::defer_lock);
    if (!profilesMade().load(std::memory_order_acquire))
        first.lock();
    if (!state.imagesDrawable())
        return false;
    PopplerPage* popplerPage = state.popplerPage(page.number());
    if (!popplerPage)
        return false;
    willDraw();
    cairo_save(m_cr);
    Rect crop = page.box(PdfBox::Crop);
    // The crop box is in user space, so the clip has to be set before the matrix changes to
    // Poppler's coordinates.
    cairo_rectangle(m_cr, crop.x, crop.y, crop.width, crop.height);
    cairo_clip(m_cr);
    cairo_matrix_t m = popplerToUser(crop, page.rotation());
    cairo_transform(m_cr, &m);
    poppler_page_render_for_printing(popplerPage, m_cr);
    if (first.owns_lock())
        profilesMade().store(true, std::memory_order_release);
    // Undoes both the clip and Poppler's coordinates before the page reference is given back.
    cairo_restore(m_cr);
    g_object_unref(popplerPage);
    didDraw();
    // Cairo's error state is lasting, so false can also come from a failure before this page.
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

void Context::releaseUnusedFonts()
{
    // cairo holds up to 256 fonts nobody uses, and the one made last; a font made and dropped pushes the
    // oldest held one out, so as many new ones empty the store. Each has a size none had before, so it
    // is new rather than one taken back from the store.
    constexpr int kHeld = 256 + 2;
    // One face serves every call and stays for the life of the process; the scaled fonts made from
    // it differ by size alone.
    static cairo_font_face_t* const face = cairo_user_font_face_create();
    static std::atomic<std::uint32_t> made{0};
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    for (int i = 0; i < kHeld; ++i) {
        // The counter is spread over sizes from 1 up to just below 2: 0 gives 1.0 and 2147483648
        // gives 1.5. A double holds each step exactly, so neighbouring counts do not round to the
        // same size.
        const double size = 1.0 + double(made.fetch_add(1, std::memory_order_relaxed)) / 4294967296.0;
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, size, size);
        cairo_scaled_font_destroy(cairo_scaled_font_create(face, &matrix, &identity, options));
    }
    cairo_font_options_destroy(options);
}

void Context::addGlyphToPath(const Font& font, unsigned glyph, const AffineTransform& emToUser, Point origin)
{
    // The glyph's origin stands in for the transform's translation, so tx and ty have no effect
    // here.
    const cairo_matrix_t place{emToUser.a, emToUser.b, emToUser.c, emToUser.d, origin.x, origin.y};
    appendGlyphPath(m_cr, font.glyphOutline(glyph), place);
}

bool Context::fillGlyphs(const Font& font, const AffineTransform& emToUser, const std::vector<GlyphPlacement>& glyphs)
{
    cairo_matrix_t fontMatrix{emToUser.a, emToUser.b, emToUser.c, emToUser.d, 0, 0};
    // A transform that flattens glyphs to a line or holds non-finite numbers is refused before
    // cairo sees it, even when there are no glyphs. For 12, 0, 0, 12 the determinant is 144.
    const double det = fontMatrix.xx * fontMatrix.yy - fontMatrix.yx * fontMatrix.xy;
    if (!std::isfinite(det) || det == 0)
        return false;
    if (glyphs.empty())
        return true;
    willDraw();
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
    bool drawn = false;
    // Only a PDF context gets glyphs shown through a font; other kinds, and fonts that cannot be
    // scaled, have their outlines filled below.
    if (kind() == Kind::Pdf) {
        // A font cairo cannot scale to this transform and the context's would put the context into an
        // error state for good; it is tried on its own first.
        cairo_matrix_t ctm;
        cairo_get_matrix(m_cr, &ctm);
        // Scaling depends on the linear part alone; the context's translation still applies when
        // the glyphs are shown.
        ctm.x0 = ctm.y0 = 0;
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_scaled_font_t* scaled = cairo_scaled_font_create(font.cairoFace(), &fontMatrix, &ctm, options);
        cairo_font_options_destroy(options);
        if (cairo_scaled_font_status(scaled) == CAIRO_STATUS_SUCCESS) {
            std::vector<cairo_glyph_t> shown;
            shown.reserve(glyphs.size());
            for (const GlyphPlacement& g : glyphs)
                shown.push_back(cairo_glyph_t{g.glyph, g.origin.x, g.origin.y});
            // The context takes its own reference, so the one made here can be dropped below.
            cairo_set_scaled_font(m_cr, scaled);
            cairo_show_glyphs(m_cr, shown.data(), int(shown.size()));
            drawn = true;
        }
        cairo_scaled_font_destroy(scaled);
    }
    if (!drawn) {
        // The outlines are gathered into one path and filled once, so overlapping glyphs in a
        // translucent colour do not darken where they meet.
        cairo_new_path(m_cr);
        for (const GlyphPlacement& g : glyphs)
            addGlyphToPath(font, g.glyph, emToUser, g.origin);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(m_cr);
    }
    cairo_restore(m_cr);
    didDraw();
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

bool Context::drawImage(Rect rect, const Image& image)
{
    const std::uint32_t w = image.width(), h = image.height();
    std::vector<std::uint8_t> rgba = image.toPremultipliedRGBA();
    const ColorSpace* target = drawingColorSpace();
    // A mask is painted in the fill colour, so there are no image colours to match.
    if (!image.isMask() && image.colorSpace() && target) {
        if (auto transform = ColorTransform::between(*image.colorSpace(), *target, image.intent()))
            transform->apply(rgba);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    // Cairo reports failure through an error surface and not through null, so the status is tested
    // and the surface still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Cairo wants a premultiplied pixel as one native 32-bit word with alpha on top: the bytes 16,
    // 32, 48, 255 become 0xFF102030 on either byte order.
    for (std::uint32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride);
        const std::uint8_t* src = rgba.data() + std::size_t(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x)
            row[x] = (std::uint32_t(src[4 * x + 3]) << 24) | (std::uint32_t(src[4 * x]) << 16)
                | (std::uint32_t(src[4 * x + 1]) << 8) | src[4 * x + 2];
    }
    // Tells cairo that the pixels were written behind its back. The identifier is made afterwards,
    // since it hashes the finished pixels.
    cairo_surface_mark_dirty(surface);
    if (kind() == Kind::Pdf)
        identifyImage(surface, w, h, image.isMask());

    willDraw();
    cairo_save(m_cr);
    // The clip holds the soft edge of a smoothing filter within the rectangle.
    cairo_rectangle(m_cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(m_cr);
    // The image's first row goes to the top of the rectangle.
    cairo_translate(m_cr, rect.x, rect.y + rect.height);
    // The negative scale turns the rows downward: with y 10, height 50 and 100 rows, the image's
    // top edge lies at 60 and its bottom edge at 10.
    cairo_scale(m_cr, rect.width / w, -rect.height / h);
    cairo_set_source_surface(m_cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), image.interpolates() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    if (image.isMask()) {
        // Setting the fill colour replaces the source, which would free the image pattern without
        // this extra reference. The pattern's alpha then decides how much of the colour is laid
        // down.
        cairo_pattern_t* mask = cairo_pattern_reference(cairo_get_source(m_cr));
        cairo_set_source_rgba(m_cr, m_fill[0], m_fill[1], m_fill[2], m_fill[3]);
        cairo_mask(m_cr, mask);
        cairo_pattern_destroy(mask);
    } else {
        cairo_paint(m_cr);
    }
    cairo_restore(m_cr);
    cairo_surface_destroy(surface);
    didDraw();
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform::graphics
