// Boxes.
#include <platform/ui/Box.h>

namespace platform::ui {

// Requests a redraw when the title colour is set, and describes that colour only when it differs
// from controlText.
void Box::setTitleColor(Color color)
{
    m_titleColor = color;
    setNeedsDisplay();
}

void Box::describe(ViewDescription& out) const
{
    View::describe(out);
    out.addText("title", m_title);
    if (m_titleColor != Color::controlText())
        out.add("titleColor", m_titleColor.describe());
}

} // namespace platform::ui
