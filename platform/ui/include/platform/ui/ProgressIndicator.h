// A progress bar or spinner: a value between minimum and maximum, or indeterminate, and animation.
#pragma once

#include <platform/ui/View.h>

namespace platform::ui {

enum class ProgressStyle { Bar, Spinning };

class ProgressIndicator : public View {
public:
    using View::View;

    double minValue() const { return m_min; }
    // Moves the bound alone and leaves the value as it is, so set both bounds before the value:
    // with the value at 50, setMinValue(60) still leaves doubleValue() at 50 until the next
    // setDoubleValue().
    void setMinValue(double value) { m_min = value; }
    double maxValue() const { return m_max; }
    void setMaxValue(double value) { m_max = value; }
    double doubleValue() const { return m_value; }
    // Held between minimum and maximum.
    void setDoubleValue(double value);
    // Goes through setDoubleValue() so that the sum is held to the bounds: from 95 with a maximum
    // of 100, a step of 10 ends at 100. A negative delta moves back.
    void incrementBy(double delta) { setDoubleValue(m_value + delta); }

    bool isIndeterminate() const { return m_indeterminate; }
    // Keeps the value and bounds, so a bar made determinate again resumes at its last value.
    void setIndeterminate(bool indeterminate) { m_indeterminate = indeterminate; }
    ProgressStyle style() const { return m_style; }
    void setStyle(ProgressStyle style) { m_style = style; }
    bool isAnimating() const { return m_animating; }
    // Only sets the flag, so repeated calls do not nest and one stopAnimation() ends them.
    void startAnimation() { m_animating = true; }
    void stopAnimation() { m_animating = false; }
    bool isDisplayedWhenStopped() const { return m_displayedWhenStopped; }
    void setDisplayedWhenStopped(bool displayed) { m_displayedWhenStopped = displayed; }

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "ProgressIndicator"; }

private:
    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    bool m_indeterminate = false;
    bool m_animating = false;
    bool m_displayedWhenStopped = true;
    ProgressStyle m_style = ProgressStyle::Bar;
};

} // namespace platform::ui
