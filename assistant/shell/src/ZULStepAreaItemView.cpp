#include <torvane/ZULStepAreaItemView.h>

#include <platform/ui/Application.h>
#include <platform/ui/Font.h>
#include <platform/ui/GraphicsContext.h>

using namespace platform::ui;

void ZULStepAreaItemView::setSelected(bool selected)
{
    m_item->setSelected(selected);
    setNeedsDisplay();
}

void ZULStepAreaItemView::setFinished(bool finished)
{
    m_item->setFinished(finished);
    setNeedsDisplay();
}

double ZULStepAreaItemView::textHeightForString(const std::string& text, double size, double width)
{
    return TextMeasure::size(text, Font::system(size), width).height;
}

void ZULStepAreaItemView::drawRect(Rect)
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    const ZULStepRowDrawing drawing = drawRect();
    context->setFillColor(drawing.fill);
    context->fillRect(bounds());
    if (drawing.triangle) {
        // The pointer is cut out of the row towards the main area.
        BezierPath pointer;
        pointer.moveTo((*drawing.triangle)[0]);
        pointer.lineTo((*drawing.triangle)[1]);
        pointer.lineTo((*drawing.triangle)[2]);
        pointer.close();
        context->setFillColor(Color::white());
        pointer.fill();
    }
    if (drawing.checkOrigin && m_item->checkImage()) {
        Size size = m_item->checkImage()->size();
        m_item->checkImage()->drawInRect({ drawing.checkOrigin->x, drawing.checkOrigin->y, size.width, size.height });
    }
    context->drawText(m_item->title(), drawing.textRect, Font::system(fontSize), drawing.textColor);
}

ZULStepRowDrawing ZULStepAreaItemView::drawRect() const
{
    bool rightToLeft = Application::shared().layoutDirection() == LayoutDirection::RightToLeft;
    double w = frame().width;
    double h = frame().height;
    double checkWidth = m_item->checkImage() ? m_item->checkImage()->size().width : 0;

    ZULStepRowDrawing drawing;
    double textWidth = w - (checkWidth + 5) - textMargin;
    double textHeight = textHeightForString(m_item->title(), fontSize, textWidth);
    double textX = rightToLeft ? textMargin : checkWidth + 5;
    drawing.textRect = { textX, (h - textHeight) / 2, textWidth, textHeight };

    if (m_item->selected()) {
        drawing.fill = selectedColor();
        drawing.textColor = Color::white();
        if (rightToLeft)
            drawing.triangle
                = std::array<Point, 3> { Point { textMargin, h / 2 }, Point { 0, 0.9 * h }, Point { 0, 0.1 * h } };
        else
            drawing.triangle
                = std::array<Point, 3> { Point { w - textMargin, h / 2 }, Point { w, 0.9 * h }, Point { w, 0.1 * h } };
        return drawing;
    }
    drawing.fill = Color::clear();
    drawing.textColor = Color::black();
    if (m_item->finished()) {
        double checkHeight = m_item->checkImage() ? m_item->checkImage()->size().height : 0;
        drawing.checkOrigin = Point { rightToLeft ? w - 5 - checkWidth : 5, (h - checkHeight) / 2 };
    }
    return drawing;
}

void ZULStepAreaItemView::describe(ViewDescription& out) const
{
    View::describe(out);
    out.addText("title", m_item->title());
    if (m_item->selected())
        out.flag("selected");
    if (m_item->finished())
        out.flag("finished");
}
