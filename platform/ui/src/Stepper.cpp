// Steppers.
#include <platform/ui/Stepper.h>

#include <algorithm>

namespace platform::ui {

void Stepper::setObjectValue(Value value)
{
    m_value = std::clamp(value.toReal(m_min), std::min(m_min, m_max), std::max(m_min, m_max));
    setNeedsDisplay();
}

bool Stepper::step(int direction)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    // A step past an end lands exactly on an end, with no remainder carried over: in 0..10, 9 plus
    // 3 gives 0 when wrapping and 10 otherwise.
    double next = m_value + direction * m_increment;
    if (next > m_max)
        next = m_wraps ? m_min : m_max;
    else if (next < m_min)
        next = m_wraps ? m_max : m_min;
    // Already at the end without wrapping: the step counts as handled, but no action is sent.
    if (next == m_value)
        return true;
    m_value = next;
    setNeedsDisplay();
    sendAction();
    return true;
}

void Stepper::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.add("value", formatNumber(m_value));
}

} // namespace platform::ui
