// Progress bars and spinners.
#include <platform/ui/ProgressIndicator.h>

#include <algorithm>

namespace platform::ui {

// Holds a progress value within its bounds and dumps it with the maximum.
void ProgressIndicator::setDoubleValue(double value)
{
    // std::clamp needs ordered bounds: with a minimum of 10 and a maximum of 5, both become 10.
    m_value = std::clamp(value, m_min, std::max(m_min, m_max));
    setNeedsDisplay();
}

void ProgressIndicator::describe(ViewDescription& out) const
{
    View::describe(out);
    if (m_indeterminate)
        out.flag("indeterminate");
    else
        out.add("value", formatNumber(m_value) + "/" + formatNumber(m_max));
    if (m_animating)
        out.flag("animating");
}

} // namespace platform::ui
