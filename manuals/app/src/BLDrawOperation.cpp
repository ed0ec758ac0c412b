// Drawing a launcher view's list of operations.
#include <booklampui/BLDrawOperation.h>

#include <platform/ui/Color.h>
#include <platform/ui/GraphicsContext.h>

void drawOperations(const BLDrawList& list, const platform::ui::View& view)
{
    auto* context = platform::ui::GraphicsContext::current();
    if (!context)
        return;
    for (const auto& op : list) {
        platform::ui::GraphicsContext::saveGraphicsState();
        if (op.mirrored) {
            context->translate(view.bounds().width, 0);
            context->scale(-1, 1);
        }
        if (op.kind == BLDrawOperation::Kind::Image) {
            if (op.image)
                op.image->drawInRect(op.rect);
        } else {
            context->drawText(op.text, op.rect, op.font, platform::ui::Color::controlText());
        }
        platform::ui::GraphicsContext::restoreGraphicsState();
    }
}
