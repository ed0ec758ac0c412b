// Scroll bars that stand alone.
#include <platform/ui/Scroller.h>

#include <algorithm>

namespace platform::ui {

// Keeps a knob's proportion and position within 0 to 1 and, on a drag, stores the position before
// sending the action, so the handler reads the new value.
void Scroller::setKnobProportion(double proportion)
{
    m_knobProportion = std::clamp(proportion, 0.0, 1.0);
    setNeedsDisplay();
}

void Scroller::setDoubleValue(double value)
{
    // Naming the base class keeps this from calling itself.
    Control::setDoubleValue(std::clamp(value, 0.0, 1.0));
}

bool Scroller::dragKnobTo(double position)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    setDoubleValue(position);
    sendAction();
    return true;
}

void Scroller::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.addNumber("position", doubleValue());
}

} // namespace platform::ui
