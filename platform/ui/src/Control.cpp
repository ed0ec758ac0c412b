// Enabled state, clicks and values of controls.
#include <platform/ui/Control.h>

namespace platform::ui {

// An unchanged value returns early, so it causes no redraw. setObjectValue has no such check and
// redraws each time.
void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setNeedsDisplay();
}

void Control::sendAction()
{
    if (m_action) {
        auto action = m_action; // the action may replace itself
        action(*this);
    }
}

// Returns true only if the action step was reached. A disabled or hidden control refuses first,
// then clicked() may veto by returning false.
bool Control::performClick()
{
    if (!m_enabled || isHiddenOrHasHiddenAncestor())
        return false;
    if (!clicked())
        return false;
    sendAction();
    return true;
}

// The click fires on press, not release; position and result are ignored.
void Control::mouseDown(Point) { performClick(); }

void Control::setObjectValue(Value value)
{
    m_value = std::move(value);
    setNeedsDisplay();
}

AttributedString Control::attributedStringValue() const
{
    TextAttributes attributes;
    attributes.font = m_font;
    attributes.color = m_textColor;
    return AttributedString(stringValue(), attributes);
}

void Control::describe(ViewDescription& out) const
{
    View::describe(out);
    if (!m_enabled)
        out.flag("disabled");
}

} // namespace platform::ui
