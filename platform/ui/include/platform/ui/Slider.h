// A slider: a value between minimum and maximum, optionally held to its tick marks.
#pragma once

#include <platform/ui/Control.h>

namespace platform::ui {

class Slider : public Control {
public:
    using Control::Control;

    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);
    int numberOfTickMarks() const { return m_ticks; }
    void setNumberOfTickMarks(int ticks) { m_ticks = ticks < 0 ? 0 : ticks; }
    bool allowsTickMarkValuesOnly() const { return m_ticksOnly; }
    void setAllowsTickMarkValuesOnly(bool only) { m_ticksOnly = only; }
    // The value of tick `index` (0 at the minimum, the last at the maximum).
    double tickMarkValue(int index) const;

    Value objectValue() const override { return Value(m_value); }
    // Held between minimum and maximum, and to the nearest tick when only tick values are allowed.
    void setObjectValue(Value value) override;
    std::int64_t integerValue() const override;

    // The user drags the knob to `value`; the action runs.
    bool slideTo(double value);

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Slider"; }
    bool clicked() override { return false; }

private:
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    int m_ticks = 0;
    bool m_ticksOnly = false;
};

} // namespace platform::ui
