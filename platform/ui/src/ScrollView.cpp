// Scroll views.
#include <platform/ui/ScrollView.h>

#include <algorithm>

namespace platform::ui {

// Holds one document view and a scroll position, limited to how far the document exceeds the
// frame.
void ScrollView::setDocumentView(std::shared_ptr<View> view)
{
    if (m_document)
        m_document->removeFromSuperview();
    m_document = std::move(view);
    m_position = {};
    if (m_document)
        addSubview(m_document);
}

void ScrollView::scrollToPoint(Point point)
{
    if (!m_document)
        return;
    Rect doc = m_document->frame();
    // A smaller document gives 0, which keeps the clamp's bounds in order. A 300 by 500 document
    // in a 200 by 200 frame allows up to (100, 300), so (150, -10) becomes (100, 0).
    double maxX = std::max(0.0, doc.width - frame().width);
    double maxY = std::max(0.0, doc.height - frame().height);
    m_position = { std::clamp(point.x, 0.0, maxX), std::clamp(point.y, 0.0, maxY) };
    setNeedsDisplay();
}

Rect ScrollView::documentVisibleRect() const
{
    if (!m_document)
        return {};
    Rect doc = m_document->frame();
    return { m_position.x, m_position.y, std::min(frame().width, doc.width), std::min(frame().height, doc.height) };
}

void ScrollView::describe(ViewDescription& out) const
{
    View::describe(out);
    // The call below names ui:: because the member describe hides the free function.
    if (m_position.x != 0 || m_position.y != 0)
        out.add("scroll", ui::describe(m_position));
}

bool ScrollView::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto view = std::dynamic_pointer_cast<View>(child);
    // A second child is refused, while setDocumentView would replace the document.
    if (!view || m_document)
        return false;
    setDocumentView(std::move(view));
    return true;
}

} // namespace platform::ui
