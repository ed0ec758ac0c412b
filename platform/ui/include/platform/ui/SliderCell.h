// The cell of a slider: bounds, value, tick marks and the drawing of bar, ticks and knob. A slider always
// has one; a subclass replaces it to snap the knob its own way (closestTickMarkValueToValue) or to draw
// over the bar (drawBarInside). Drawing order: tick marks, the bar (which may paint over them), the knob.
// Geometry: a horizontal bar across the slider, inset by half a knob at each end; tick mark k sits below
// the bar at the position of tickMarkValueAtIndex(k).
#pragma once

#include <platform/ui/Font.h>
#include <platform/ui/Geometry.h>

namespace platform::ui {

class Slider;

enum class SliderType { Linear, Circular };
enum class TickMarkPosition { Below, Above, Leading, Trailing };

class SliderCell {
public:
    SliderCell() = default;
    virtual ~SliderCell() = default;
    SliderCell(const SliderCell&) = delete;
    SliderCell& operator=(const SliderCell&) = delete;

    double minValue() const { return m_min; }
    void setMinValue(double value) { m_min = value; }
    double maxValue() const { return m_max; }
    void setMaxValue(double value) { m_max = value; }
    double doubleValue() const { return m_value; }
    // Held between the bounds and, when only tick values are allowed, to closestTickMarkValueToValue().
    void setDoubleValue(double value);
    double altIncrementValue() const { return m_altIncrement; }
    void setAltIncrementValue(double value) { m_altIncrement = value; }
    SliderType sliderType() const { return m_type; }
    void setSliderType(SliderType type) { m_type = type; }
    int numberOfTickMarks() const { return m_ticks; }
    void setNumberOfTickMarks(int ticks) { m_ticks = ticks < 0 ? 0 : ticks; }
    TickMarkPosition tickMarkPosition() const { return m_tickPosition; }
    void setTickMarkPosition(TickMarkPosition position) { m_tickPosition = position; }
    bool allowsTickMarkValuesOnly() const { return m_ticksOnly; }
    void setAllowsTickMarkValuesOnly(bool only) { m_ticksOnly = only; }
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size) { m_controlSize = size; }
    double knobThickness() const { return m_knobThickness; }
    void setKnobThickness(double thickness) { m_knobThickness = thickness > 0 ? thickness : m_knobThickness; }

    // The value of tick `index` (0 at the minimum, the last at the maximum); the minimum with under two.
    double tickMarkValueAtIndex(int index) const;
    // Where the knob rests for `value`: the nearest tick's value; the value itself with under two ticks.
    virtual double closestTickMarkValueToValue(double value) const;

    // The slider the cell draws in; none until a slider takes the cell.
    Slider* controlView() const { return m_controlView; }
    // Geometry inside the slider's bounds (empty without a slider).
    Rect barRect() const;
    Rect rectOfTickMarkAtIndex(int index) const;
    Rect knobRect() const;

    // Draws bar, tick marks and knob into the current graphics context.
    void drawWithFrame(Rect frame);
    // The standard bar; a subclass may draw over it.
    virtual void drawBarInside(Rect rect, bool flipped);

private:
    friend class Slider;
    Rect frame() const;

    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    double m_altIncrement = 0;
    SliderType m_type = SliderType::Linear;
    int m_ticks = 0;
    TickMarkPosition m_tickPosition = TickMarkPosition::Below;
    bool m_ticksOnly = false;
    bool m_continuous = true;
    bool m_enabled = true;
    ControlSize m_controlSize = ControlSize::Regular;
    double m_knobThickness = 12;
    Slider* m_controlView = nullptr;
};

} // namespace platform::ui
