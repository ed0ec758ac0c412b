// Graphics contexts of the view kit over the graphics layer's bitmap contexts.
#include <platform/ui/GraphicsContext.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/Image.h>

#include <algorithm>

namespace platform::ui {

namespace {

struct SavedState {
    std::shared_ptr<GraphicsContext> context;
};

// The main thread's drawing: the current context and the saved ones.
struct Drawing {
    std::shared_ptr<GraphicsContext> current;
    std::vector<SavedState> saved;
};

Drawing& drawing()
{
    static Drawing state;
    return state;
}

} // namespace

std::shared_ptr<GraphicsContext> GraphicsContext::withBitmapImageRep(std::shared_ptr<BitmapImageRep> representation)
{
    if (!representation)
        return nullptr;
    auto context = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    context->m_representation = std::move(representation);
    auto& cg = context->graphicsContext();
    const Size size = context->m_representation->size();
    if (size.width > 0 && size.height > 0)
        cg.scaleCTM(float(context->m_representation->pixelsWide() / size.width),
            float(context->m_representation->pixelsHigh() / size.height));
    return context;
}

GraphicsContext* GraphicsContext::current() { return drawing().current.get(); }

void GraphicsContext::setCurrent(std::shared_ptr<GraphicsContext> context) { drawing().current = std::move(context); }

void GraphicsContext::saveGraphicsState()
{
    auto& state = drawing();
    state.saved.push_back({ state.current });
    if (state.current)
        state.current->graphicsContext().saveGState();
}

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

bool GraphicsContext::drawRepresentation(const BitmapImageRep& representation, Rect r, double fraction)
{
    auto image = representation.graphicsImage();
    if (!image)
        return false;
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction < 1) {
        // Premultiplied samples scale with the opacity.
        auto rgba = image->toPremultipliedRGBA();
        for (auto& sample : rgba)
            sample = std::uint8_t(sample * fraction + 0.5);
        graphics::ImageLayout layout { image->width(), image->height(), 8, 32, image->width() * 4,
            std::uint32_t(graphics::AlphaInfo::PremultipliedLast) };
        auto faded = graphics::Image::create(layout, graphics::ColorSpace::deviceRGB(), graphics::DataProvider::withCopy(rgba));
        if (!faded)
            return false;
        image = *faded;
    }
    auto& cg = graphicsContext();
    cg.setBlendMode(graphics::BlendMode::Normal);
    return cg.drawImage({ float(r.x), float(r.y), float(r.width), float(r.height) }, *image);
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
    cg.saveGState();
    cg.setLineWidth(float(m_lineWidth));
    cg.setLineDash(float(m_dashPhase), std::vector<float>(m_dash.begin(), m_dash.end()));
    build(cg);
    cg.strokePath();
    cg.restoreGState();
}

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
