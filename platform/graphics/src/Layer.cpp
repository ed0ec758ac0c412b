#include <platform/graphics/Layer.h>

#include <cairo.h>

#include <cmath>

namespace platform::graphics {

namespace {

class LayerContext final : public Context {
public:
    static Ref<LayerContext> make(int width, int height, bool recording)
    {
        cairo_rectangle_t extents{0, 0, double(width), double(height)};
        cairo_surface_t* surface = recording ? cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents)
                                             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        auto context = Ref<LayerContext>::adopt(new LayerContext());
        context->m_surface = surface;
        context->m_height = height;
        context->adopt(cairo_create(surface), height);
        return context;
    }
    Kind kind() const override { return Kind::Layer; }
    cairo_surface_t* surface() const { return m_surface; }
    int height() const { return m_height; }

private:
    ~LayerContext() override { cairo_surface_destroy(m_surface); }
    void didDraw() override { cairo_surface_flush(m_surface); }
    cairo_surface_t* m_surface = nullptr;
    int m_height = 0;
};

} // namespace

Ref<Layer> Layer::make(Size size, double limit, bool recording)
{
    if (!(size.width > 0 && size.height > 0) || size.width > limit || size.height > limit)
        return nullptr;
    auto context = LayerContext::make(int(std::ceil(size.width)), int(std::ceil(size.height)), recording);
    if (!context)
        return nullptr;
    auto layer = Ref<Layer>::adopt(new Layer());
    layer->m_size = size;
    layer->m_context = context;
    return layer;
}

Ref<Layer> Layer::create(const Context&, Size size) { return make(size, 16384, false); }

// Recorded operations hold no pixels; the bound keeps coordinates within cairo's fixed-point range.
Ref<Layer> Layer::createRecording(Size size) { return make(size, 1 << 20, true); }

void Layer::drawAt(Context& target, Point point) const
{
    auto* layerContext = static_cast<LayerContext*>(m_context.get());
    target.willDraw();
    cairo_t* cr = target.cairo();
    cairo_save(cr);
    // The layer's surface is top-down; its bottom left lands on the point.
    cairo_translate(cr, point.x, point.y + layerContext->height());
    cairo_scale(cr, 1, -1);
    cairo_set_source_surface(cr, layerContext->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    target.didDraw();
}

Layer::Pixels Layer::pixels() const
{
    cairo_surface_t* surface = static_cast<LayerContext*>(m_context.get())->surface();
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    cairo_surface_flush(surface);
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)),
        std::size_t(cairo_image_surface_get_stride(surface)), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface)};
}

void Layer::didChangePixels() { cairo_surface_mark_dirty(static_cast<LayerContext*>(m_context.get())->surface()); }

void Layer::clear()
{
    // A paint that clears the whole surface, outside the layer context's state and clip, is what
    // tells cairo that the surface is clear; marked changed first, since pixels written in place
    // since the last drawing would leave cairo taking the surface for clear still.
    cairo_surface_t* surface = static_cast<LayerContext*>(m_context.get())->surface();
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

} // namespace platform::graphics
