// A slider: a value between minimum and maximum, optionally held to its tick marks. Its state lives in
// its cell (SliderCell), which a subclass of the cell may replace to snap and draw its own way.
#pragma once

#include <platform/ui/Control.h>
#include <platform/ui/SliderCell.h>

#include <memory>

namespace platform::ui {

class Slider : public Control {
public:
    Slider();
    explicit Slider(Rect frame);
    ~Slider() override;

    double minValue() const { return m_cell->minValue(); }
    void setMinValue(double value);
    double maxValue() const { return m_cell->maxValue(); }
    void setMaxValue(double value);
    int numberOfTickMarks() const { return m_cell->numberOfTickMarks(); }
    void setNumberOfTickMarks(int ticks) { m_cell->setNumberOfTickMarks(ticks); }
    bool allowsTickMarkValuesOnly() const { return m_cell->allowsTickMarkValuesOnly(); }
    void setAllowsTickMarkValuesOnly(bool only) { m_cell->setAllowsTickMarkValuesOnly(only); }
    // The value of tick `index` (0 at the minimum, the last at the maximum).
    double tickMarkValue(int index) const { return m_cell->tickMarkValueAtIndex(index); }

    // Never none. Replacing the cell keeps the slider's action; the new cell's state is what it holds.
    const std::shared_ptr<SliderCell>& cell() const { return m_cell; }
    // None is ignored.
    void setCell(std::shared_ptr<SliderCell> cell);

    Value objectValue() const override { return Value(m_cell->doubleValue()); }
    // Held between minimum and maximum, and where the cell rests it when only tick values are allowed.
    void setObjectValue(Value value) override;
    std::int64_t integerValue() const override;

    // The user drags the knob to `value`; the action runs.
    bool slideTo(double value);

    void drawRect(Rect dirtyRect) override;
    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "Slider"; }
    bool clicked() override { return false; }

private:
    std::shared_ptr<SliderCell> m_cell;
};

} // namespace platform::ui
