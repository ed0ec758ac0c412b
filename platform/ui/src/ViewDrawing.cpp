// Views drawn into bitmaps: each view's drawRect() in its own coordinates, subviews over it.
#include <platform/ui/View.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>

#include <platform/graphics/Context.h>

#include <cmath>

namespace platform::ui {

namespace {

// Clips to the view's own bounds before drawRect() runs, then walks the subviews in order, so a
// later sibling paints over an earlier one. The recursive call leaves withSubviews at its default,
// so the flag decides for the root view only.
void drawTree(View& view, GraphicsContext& context, bool withSubviews = true)
{
    context.clipToRect(view.bounds());
    view.drawRect(view.bounds());
    if (!withSubviews)
        return;
    for (const auto& child : view.subviews()) {
        if (!child || child->isHidden())
            continue;
        // Each child's shift and clip must be gone before its next sibling is drawn. Shifts add up
        // on the way down: a child at x 10 inside a view at x 20 draws at 30.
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
    // Rounds up so that a partly covered pixel is kept, with at least one pixel each way: 10.2 by
    // 0 gives 11 by 1.
    auto rep = BitmapImageRep::create(
        std::uint32_t(std::max(1.0, std::ceil(m_frame.width))), std::uint32_t(std::max(1.0, std::ceil(m_frame.height))));
    if (!rep)
        return nullptr;
    (*rep)->setSize(bounds().size());
    return *rep;
}

namespace {

std::shared_ptr<GraphicsContext> drawInto(View& view, const std::shared_ptr<BitmapImageRep>& representation, bool withSubviews)
{
    auto context = GraphicsContext::withBitmapImageRep(representation);
    if (!context)
        return nullptr;
    GraphicsContext::saveGraphicsState();
    // Set after the save, so that the restore at the end brings back the context that was current
    // before.
    GraphicsContext::setCurrent(context);
    context->graphicsContext().saveGState();
    drawTree(view, *context, withSubviews);
    context->graphicsContext().restoreGState();
    GraphicsContext::restoreGraphicsState();
    return context;
}

} // namespace

void View::cacheDisplay(const std::shared_ptr<BitmapImageRep>& representation) { drawInto(*this, representation, true); }

DrawnContent View::drawContent(bool withSubviews)
{
    DrawnContent drawn;
    drawn.representation = bitmapImageRepForCachingDisplay();
    if (!drawn.representation)
        return drawn;
    auto context = drawInto(*this, drawn.representation, withSubviews);
    if (!context)
        return drawn;
    drawn.texts = context->drawnTexts();
    const auto& rep = *drawn.representation;
    // Looks for the first pixel whose fourth byte is not 0 and stops there; pixel 2 of a row is
    // judged by byte 11. Rows are found through bytesPerRow(), which may exceed four times the
    // width.
    for (std::uint32_t y = 0; y < rep.pixelsHigh() && !drawn.painted; ++y) {
        const std::uint8_t* row = rep.bitmapData() + std::size_t(y) * rep.bytesPerRow();
        for (std::uint32_t x = 0; x < rep.pixelsWide() && !drawn.painted; ++x)
            drawn.painted = row[std::size_t(x) * 4 + 3] != 0;
    }
    return drawn;
}

} // namespace platform::ui
