// A scroll bar on its own: a knob position from 0 to 1 (the control's value) and the knob's share of the
// track. Dragging is what a click does: the position moves, then the action runs.
#pragma once

#include <platform/ui/Control.h>

namespace platform::ui {

class Scroller : public Control {
public:
    using Control::Control;

    double knobProportion() const { return m_knobProportion; }
    // Held within 0 to 1.
    void setKnobProportion(double proportion);
    // The knob's position, held within 0 to 1.
    void setDoubleValue(double value) override;

    // The user drags the knob to `position` (held within 0 to 1): refused when disabled or hidden.
    bool dragKnobTo(double position);

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Scroller"; }
    bool clicked() override { return false; }

private:
    double m_knobProportion = 0;
};

} // namespace platform::ui
