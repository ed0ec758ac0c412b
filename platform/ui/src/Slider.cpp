// Sliders.
#include <platform/ui/Slider.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

void Slider::setMinValue(double value)
{
    m_min = value;
    setObjectValue(Value(m_value));
}

void Slider::setMaxValue(double value)
{
    m_max = value;
    setObjectValue(Value(m_value));
}

double Slider::tickMarkValue(int index) const
{
    if (m_ticks < 2)
        return m_min;
    return m_min + (m_max - m_min) * std::clamp(index, 0, m_ticks - 1) / (m_ticks - 1);
}

void Slider::setObjectValue(Value value)
{
    double v = std::clamp(value.toReal(m_min), std::min(m_min, m_max), std::max(m_min, m_max));
    if (m_ticksOnly && m_ticks >= 2 && m_max != m_min) {
        double step = (m_max - m_min) / (m_ticks - 1);
        v = m_min + std::round((v - m_min) / step) * step;
    }
    m_value = v;
    setNeedsDisplay();
}

std::int64_t Slider::integerValue() const { return static_cast<std::int64_t>(std::llround(m_value)); }

bool Slider::slideTo(double value)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    setDoubleValue(value);
    sendAction();
    return true;
}

void Slider::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.add("value", formatNumber(m_value) + " in " + formatNumber(m_min) + ".." + formatNumber(m_max));
}

} // namespace platform::ui
