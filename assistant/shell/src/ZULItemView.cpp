/*
 * Passes mouse presses to the delegate and drops them without one.
 */
#include <torvane/ZULItemView.h>

void ZULItemView::mouseDown(platform::ui::Point)
{
    if (m_delegate)
        m_delegate->mouseDown(*this);
}
