// A stepper: up and down arrows that move a value by its increment between minimum and maximum.
#pragma once

#include <platform/ui/Control.h>

namespace platform::ui {

class Stepper : public Control {
public:
    using Control::Control;

    double minValue() const { return m_min; }
    void setMinValue(double value) { m_min = value; }
    double maxValue() const { return m_max; }
    void setMaxValue(double value) { m_max = value; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment > 0 ? increment : 1; }
    // At an end, a step goes round to the other end instead of stopping.
    bool valueWraps() const { return m_wraps; }
    void setValueWraps(bool wraps) { m_wraps = wraps; }

    Value objectValue() const override { return Value(m_value); }
    void setObjectValue(Value value) override;

    // The user clicks an arrow; the action runs when the value changed.
    bool stepUp() { return step(+1); }
    bool stepDown() { return step(-1); }

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Stepper"; }
    bool clicked() override { return false; }

private:
    bool step(int direction);

    double m_min = 0;
    double m_max = 59;
    double m_increment = 1;
    double m_value = 0;
    bool m_wraps = false;
};

} // namespace platform::ui
