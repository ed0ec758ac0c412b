// Views drawn into bitmaps: each view's drawRect() in its own coordinates, subviews over it.
#include <platform/ui/View.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>

#include <platform/graphics/Context.h>

#include <cmath>

namespace platform::ui {

namespace {

void drawTree(View& view, GraphicsContext& context)
{
    context.clipToRect(view.bounds());
    view.drawRect(view.bounds());
    for (const auto& child : view.subviews()) {
        if (!child || child->isHidden())
            continue;
        GraphicsContext::saveGraphicsState();
        context.translate(child->frame().x, child->frame().y);
        drawTree(*child, context);
        GraphicsContext::restoreGraphicsState();
    }
}

} // namespace

void View::drawRect(Rect) { }

std::shared_ptr<BitmapImageRep> View::bitmapImageRepForCachingDisplay() const
{
    auto rep = BitmapImageRep::create(
        std::uint32_t(std::max(1.0, std::ceil(m_frame.width))), std::uint32_t(std::max(1.0, std::ceil(m_frame.height))));
    if (!rep)
        return nullptr;
    (*rep)->setSize(bounds().size());
    return *rep;
}

void View::cacheDisplay(const std::shared_ptr<BitmapImageRep>& representation)
{
    auto context = GraphicsContext::withBitmapImageRep(representation);
    if (!context)
        return;
    GraphicsContext::saveGraphicsState();
    GraphicsContext::setCurrent(context);
    context->graphicsContext().saveGState();
    drawTree(*this, *context);
    context->graphicsContext().restoreGState();
    GraphicsContext::restoreGraphicsState();
}

} // namespace platform::ui
