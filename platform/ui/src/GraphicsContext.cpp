// Graphics contexts of the view kit over the graphics layer's bitmap contexts.
#include <platform/ui/GraphicsContext.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Shares ownership, so a context stays alive while it is saved even if setCurrent replaces it. The
// pointer is null when nothing was current at the time of the save.
struct SavedState {
    std::shared_ptr<GraphicsContext> context;
};

// The main thread's drawing: the current context and the saved ones.
struct Drawing {
    std::shared_ptr<GraphicsContext> current;
    std::vector<SavedState> saved;
};

// Created on first use and reached without a lock, so callers must stay on one thread.
Drawing& drawing()
{
    static Drawing state;
    return state;
}

} // namespace

// Returns null for a null representation, which is why the other methods can use m_representation
// unchecked.
std::shared_ptr<GraphicsContext> GraphicsContext::withBitmapImageRep(std::shared_ptr<BitmapImageRep> representation)
{
    if (!representation)
        return nullptr;
    auto context = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    context->m_representation = std::move(representation);
    auto& cg = context->graphicsContext();
    const Size size = context->m_representation->size();
    // Makes one drawing unit equal one unit of the representation's size instead of one pixel. A
    // 200x100 pixel bitmap with size 100x50 gets a scale of 2 on both axes. An empty size is left
    // unscaled, which avoids dividing by zero.
    if (size.width > 0 && size.height > 0)
        cg.scaleCTM(float(context->m_representation->pixelsWide() / size.width),
            float(context->m_representation->pixelsHigh() / size.height));
    return context;
}

// Null when no context is set. The raw pointer does not keep the context alive, so don't hold it
// across setCurrent or restoreGraphicsState.
GraphicsContext* GraphicsContext::current() { return drawing().current.get(); }

void GraphicsContext::setCurrent(std::shared_ptr<GraphicsContext> context) { drawing().current = std::move(context); }

void GraphicsContext::saveGraphicsState()
{
    auto& state = drawing();
    // Pushed even when nothing is current, so that each save still pairs with one restore.
    state.saved.push_back({ state.current });
    if (state.current)
        state.current->graphicsContext().saveGState();
}

// Goes back to the context that was current at the matching save and undoes its state there. After
// saving with A and switching to B, the restore makes A current and pops A's state, leaving B's
// untouched. A restore without a save does nothing.
void GraphicsContext::restoreGraphicsState()
{
    auto& state = drawing();
    if (state.saved.empty())
        return;
    state.current = state.saved.back().context;
    state.saved.pop_back();
    if (state.current)
        state.current->graphicsContext().restoreGState();
}

graphics::Context& GraphicsContext::graphicsContext() const { return m_representation->context(); }

void GraphicsContext::setFillColor(const Color& c)
{
    graphicsContext().setFillColor(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

void GraphicsContext::setStrokeColor(const Color& c)
{
    graphicsContext().setStrokeColor(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

void GraphicsContext::concat(const AffineTransform& transform) { graphicsContext().concatCTM(transform); }
void GraphicsContext::translate(double x, double y) { graphicsContext().translateCTM(float(x), float(y)); }
void GraphicsContext::scale(double x, double y) { graphicsContext().scaleCTM(float(x), float(y)); }

void GraphicsContext::fillRect(Rect r) { graphicsContext().fillRect({ float(r.x), float(r.y), float(r.width), float(r.height) }); }

void GraphicsContext::clipToRect(Rect r)
{
    graphicsContext().clipToRect({ float(r.x), float(r.y), float(r.width), float(r.height) });
}

// Returns false if the representation gives no image or the faded copy cannot be made. At full
// opacity the image is drawn as it is, without a copy.
bool GraphicsContext::drawRepresentation(const BitmapImageRep& representation, Rect r, double fraction)
{
    auto image = representation.graphicsImage();
    if (!image)
        return false;
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction < 1) {
        // Premultiplied samples scale with the opacity.
        auto rgba = image->toPremultipliedRGBA();
        // Colour and alpha shrink together because the samples are premultiplied; scaling alpha
        // alone would leave colours brighter than their alpha allows. Adding 0.5 rounds to
        // nearest: 255 at 0.5 becomes 128.
        for (auto& sample : rgba)
            sample = std::uint8_t(sample * fraction + 0.5);
        // Describes the buffer just scaled: 8 bits per sample, 32 per pixel, rows of width * 4
        // bytes without padding, alpha last.
        graphics::ImageLayout layout { image->width(), image->height(), 8, 32, image->width() * 4,
            std::uint32_t(graphics::AlphaInfo::PremultipliedLast) };
        auto faded = graphics::Image::create(layout, graphics::ColorSpace::deviceRGB(), graphics::DataProvider::withCopy(rgba));
        if (!faded)
            return false;
        image = *faded;
    }
    auto& cg = graphicsContext();
    // Set here so that a blend mode left on the context by earlier drawing doesn't apply to the
    // image.
    cg.setBlendMode(graphics::BlendMode::Normal);
    return cg.drawImage({ float(r.x), float(r.y), float(r.width), float(r.height) }, *image);
}

void GraphicsContext::drawText(std::string_view text, Rect rect, const Font& font, const Color& color, TextAlignment alignment)
{
    if (text.empty() || rect.width <= 0 || rect.height <= 0)
        return;
    // Recorded before any rendering, so the text is listed even if the image creation below fails.
    // Empty text and empty rectangles never get this far.
    m_drawnTexts.emplace_back(text);
    // Laid out by Pango on a surface of its own at the representation's density and drawn as an image,
    // so the context's transform and clip hold for text as for everything else.
    const Size size = m_representation->size();
    // Pixels per drawing unit, taken from the width alone. A size without width counts as density
    // 1.
    const double density = size.width > 0 ? m_representation->pixelsWide() / size.width : 1;
    constexpr double largest = 8192;
    // Rounded up so a fractional rectangle isn't cut off, and capped at 8192 pixels per axis to
    // bound the surface's memory. Past the cap the text is rendered more coarsely and stretched to
    // the rectangle when drawn.
    const int width = int(std::ceil(std::min(rect.width * density, largest)));
    const int height = int(std::ceil(std::min(rect.height * density, largest)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Uses the rounded pixel size rather than the density, so the rectangle fills the surface
    // exactly. At density 2, a width of 100.25 gives 201 pixels and a scale of about 2.005. From
    // here on the layout works in the rectangle's own units.
    cairo_scale(cr, width / rect.width, height / rect.height);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font.family == Font::systemFamily ? "Sans" : font.family.c_str());
    // An absolute size is in drawing units, not points, so Pango applies no screen resolution to
    // it. Size 12 is passed as 12 * 1024.
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(description);
    // The width is what makes wrapping and alignment take effect. No height is set, so lines below
    // the rectangle fall off the surface.
    pango_layout_set_width(layout, int(rect.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
            : alignment == TextAlignment::Center                      ? PANGO_ALIGN_CENTER
                                                                      : PANGO_ALIGN_LEFT);
    pango_layout_set_justify(layout, alignment == TextAlignment::Justified);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly; pending drawing might otherwise
    // be missing.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    // The data belongs to the surface, so it has to be copied before the surface is destroyed. The
    // size uses Cairo's stride, which the image layout below repeats.
    std::vector<std::uint8_t> pixels(data, data + std::size_t(stride) * std::size_t(height));
    cairo_surface_destroy(surface);
    // Cairo's pixels are premultiplied ARGB in native 32-bit words.
    graphics::ImageLayout imageLayout { std::uint32_t(width), std::uint32_t(height), 8, 32, std::uint32_t(stride),
        std::uint32_t(graphics::AlphaInfo::PremultipliedFirst) | graphics::ByteOrder::Little32 };
    auto image = graphics::Image::create(imageLayout, graphics::ColorSpace::deviceRGB(), graphics::DataProvider::withCopy(pixels));
    if (!image)
        return;
    auto& cg = graphicsContext();
    cg.setBlendMode(graphics::BlendMode::Normal);
    // Drawn at the rectangle in drawing units; the context's transform maps the extra pixels back
    // onto the bitmap's own grid.
    cg.drawImage({ float(rect.x), float(rect.y), float(rect.width), float(rect.height) }, **image);
}

BezierPath BezierPath::withRect(Rect rect)
{
    BezierPath path;
    path.appendRect(rect);
    return path;
}

BezierPath BezierPath::withOvalInRect(Rect rect)
{
    BezierPath path;
    path.appendOvalInRect(rect);
    return path;
}

// Elements share one record type: moves and lines keep their point in the rectangle's x and y, and
// a close uses none of it.
void BezierPath::moveTo(Point p) { m_elements.push_back({ Kind::Move, { p.x, p.y, 0, 0 } }); }
void BezierPath::lineTo(Point p) { m_elements.push_back({ Kind::Line, { p.x, p.y, 0, 0 } }); }
void BezierPath::close() { m_elements.push_back({ Kind::Close, {} }); }
void BezierPath::appendRect(Rect rect) { m_elements.push_back({ Kind::Rect, rect }); }
void BezierPath::appendOvalInRect(Rect rect) { m_elements.push_back({ Kind::Oval, rect }); }

void BezierPath::setLineDash(std::vector<double> lengths, double phase)
{
    m_dash = std::move(lengths);
    m_dashPhase = phase;
}

// Replays the stored elements into the context as its current path, narrowing doubles to float.
// beginPath() first drops any path left there. The elements stay unchanged, so one path can be
// filled, stroked and clipped in turn, each time with a fresh build.
void BezierPath::build(graphics::Context& cg) const
{
    cg.beginPath();
    for (const auto& e : m_elements) {
        const graphics::Rect r { float(e.rect.x), float(e.rect.y), float(e.rect.width), float(e.rect.height) };
        switch (e.kind) {
        case Kind::Move:
            cg.moveToPoint({ r.x, r.y });
            break;
        case Kind::Line:
            cg.addLineToPoint({ r.x, r.y });
            break;
        case Kind::Close:
            cg.closePath();
            break;
        case Kind::Rect:
            cg.addRect(r);
            break;
        case Kind::Oval:
            cg.addEllipseInRect(r);
            break;
        }
    }
}

// Does nothing without a current context, as do stroke() and addClip(). The winding rule matters
// where outlines overlap: even-odd leaves a hole where two nested rectangles both cover.
void BezierPath::fill() const
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    auto& cg = context->graphicsContext();
    build(cg);
    cg.fillPath(m_rule == WindingRule::EvenOdd);
}

void BezierPath::stroke() const
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    auto& cg = context->graphicsContext();
    // Line width and dash are part of the graphics state, so saving it keeps them from leaking
    // into later strokes.
    cg.saveGState();
    cg.setLineWidth(float(m_lineWidth));
    cg.setLineDash(float(m_dashPhase), std::vector<float>(m_dash.begin(), m_dash.end()));
    build(cg);
    cg.strokePath();
    cg.restoreGState();
}

// Unlike stroke(), this saves no state, because the clip has to outlive the call. Callers bracket
// it with saveGraphicsState and restoreGraphicsState to lift it again.
void BezierPath::addClip() const
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    auto& cg = context->graphicsContext();
    build(cg);
    cg.clipToPath(m_rule == WindingRule::EvenOdd);
}

} // namespace platform::ui
