// Sliders and their cells.
#include <platform/ui/Slider.h>

#include <platform/ui/GraphicsContext.h>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr double kBarThickness = 4;
constexpr double kTickLength = 6;
constexpr double kTickWidth = 2;

} // namespace

// Clamps the value, then snaps it to a tick if only ticks are allowed. NaN becomes the minimum,
// since a clamp would let it through. The bounds are ordered first because std::clamp needs low <=
// high and a slider may run from 10 down to 0.
void SliderCell::setDoubleValue(double value)
{
    double v = std::clamp(std::isnan(value) ? m_min : value, std::min(m_min, m_max), std::max(m_min, m_max));
    if (m_ticksOnly)
        v = closestTickMarkValueToValue(v);
    m_value = v;
}

double SliderCell::tickMarkValueAtIndex(int index) const
{
    if (m_ticks < 2)
        return m_min;
    // The product is already a double when it is divided, so no fraction is lost. With 0..10 and 5
    // ticks, index 1 gives 2.5; indexes beyond the ends give the end ticks.
    return m_min + (m_max - m_min) * std::clamp(index, 0, m_ticks - 1) / (m_ticks - 1);
}

double SliderCell::closestTickMarkValueToValue(double value) const
{
    // Fewer than two ticks or an empty range would make a step of zero or a division by zero
    // below.
    if (m_ticks < 2 || m_max == m_min)
        return value;
    const double step = (m_max - m_min) / (m_ticks - 1);
    // With 0..10 and 5 ticks the step is 2.5, so 6 gives 2.4, rounds to index 2 and returns 5. In
    // a reversed range both the difference and the step are negative, so the index still counts up
    // from m_min.
    const double index = std::clamp(std::round((value - m_min) / step), 0.0, double(m_ticks - 1));
    return m_min + index * step;
}

Rect SliderCell::frame() const
{
    // A cell without a control has an empty frame, which makes the bar, tick and knob rectangles
    // empty too.
    return m_controlView ? m_controlView->bounds() : Rect();
}

Rect SliderCell::barRect() const
{
    const auto bounds = frame();
    if (bounds.width <= 0 || bounds.height <= 0)
        return {};
    // Half a knob is left free at both ends so that the knob, centred on the value, stays within
    // the bounds. At width 100 with a knob of 20, the bar runs from 10 to 90.
    const double inset = std::min(m_knobThickness / 2, bounds.width / 2);
    return { bounds.x + inset, bounds.y + (bounds.height - kBarThickness) / 2, bounds.width - 2 * inset, kBarThickness };
}

Rect SliderCell::rectOfTickMarkAtIndex(int index) const
{
    const auto bar = barRect();
    if (bar.width <= 0 || m_ticks < 1 || index < 0 || index >= m_ticks)
        return {};
    // A lone tick stands in the middle of the bar; the general formula would divide by zero.
    const double position = m_ticks < 2 ? 0.5 : double(index) / (m_ticks - 1);
    const double x = bar.x + bar.width * position - kTickWidth / 2;
    const double y = m_tickPosition == TickMarkPosition::Above ? bar.y + bar.height + 1 : bar.y - 1 - kTickLength;
    return { x, y, kTickWidth, kTickLength };
}

Rect SliderCell::knobRect() const
{
    const auto bar = barRect();
    const auto bounds = frame();
    if (bar.width <= 0)
        return {};
    const double span = m_max - m_min;
    // An empty range puts the knob at the left end. The clamp keeps it on the bar even if the
    // value lies outside the range.
    const double position = span == 0 ? 0 : std::clamp((m_value - m_min) / span, 0.0, 1.0);
    return { bar.x + bar.width * position - m_knobThickness / 2, bounds.y, m_knobThickness, bounds.height };
}

void SliderCell::drawBarInside(Rect rect, bool)
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    context->setFillColor(Color::control());
    context->fillRect(rect);
}

void SliderCell::drawWithFrame(Rect)
{
    auto* context = GraphicsContext::current();
    if (!context)
        return;
    // Tick marks first, so that the bar's drawing may paint over them.
    context->setFillColor(Color::controlText());
    for (int i = 0; i < m_ticks; ++i)
        context->fillRect(rectOfTickMarkAtIndex(i));
    drawBarInside(barRect(), false);
    // The knob covers the bar and the tick marks under it.
    const auto knob = knobRect();
    const auto bar = barRect();
    context->setFillColor(m_enabled ? Color::white() : Color::grey(0.95));
    // The knob is painted 3 units beyond the bar on either side, 10 high in all, not over the full
    // height that knobRect gives.
    context->fillRect({ knob.x, bar.y - 3, knob.width, bar.height + 6 });
}

Slider::Slider()
    : Slider(Rect())
{
}

Slider::Slider(Rect frame)
    : Control(frame)
    , m_cell(std::make_shared<SliderCell>())
{
    m_cell->m_controlView = this;
}

Slider::~Slider()
{
    // The cell is shared and may outlive the slider, so its raw back pointer must be cleared. It
    // is left alone if another slider has taken the cell over since.
    if (m_cell && m_cell->m_controlView == this)
        m_cell->m_controlView = nullptr;
}

void Slider::setCell(std::shared_ptr<SliderCell> cell)
{
    // The other methods use m_cell without a check, so a null cell is refused and the old one
    // stays.
    if (!cell || cell == m_cell)
        return;
    if (m_cell->m_controlView == this)
        m_cell->m_controlView = nullptr;
    m_cell = std::move(cell);
    m_cell->m_controlView = this;
    setNeedsDisplay();
}

void Slider::setMinValue(double value)
{
    m_cell->setMinValue(value);
    // Storing the current value again fits it to the new range and redraws.
    setObjectValue(Value(m_cell->doubleValue()));
}

void Slider::setMaxValue(double value)
{
    m_cell->setMaxValue(value);
    // A value of 8 becomes 5 when the maximum drops to 5, and does not return to 8 if the maximum
    // is raised again.
    setObjectValue(Value(m_cell->doubleValue()));
}

void Slider::setObjectValue(Value value)
{
    m_cell->setDoubleValue(value.toReal(m_cell->minValue()));
    setNeedsDisplay();
}

std::int64_t Slider::integerValue() const
{
    // NaN fails every comparison, so it enters the first branch below and reads as 0. Other values
    // round to the nearest integer, halves away from zero: 2.5 gives 3.
    const double value = m_cell->doubleValue();
    // A value beyond the 64-bit range reads as its nearest end rather than as an undefined conversion.
    if (!(value > -9.2e18))
        return value < 0 ? INT64_MIN : 0;
    if (value >= 9.2e18)
        return INT64_MAX;
    return static_cast<std::int64_t>(std::llround(value));
}

bool Slider::slideTo(double value)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return false;
    setDoubleValue(value);
    // The action is sent even when the value did not change, unlike in Stepper::step.
    sendAction();
    return true;
}

void Slider::drawRect(Rect)
{
    m_cell->drawWithFrame(bounds());
}

void Slider::describe(ViewDescription& out) const
{
    Control::describe(out);
    out.add("value",
        formatNumber(m_cell->doubleValue()) + " in " + formatNumber(m_cell->minValue()) + ".."
            + formatNumber(m_cell->maxValue()));
}

} // namespace platform::ui
