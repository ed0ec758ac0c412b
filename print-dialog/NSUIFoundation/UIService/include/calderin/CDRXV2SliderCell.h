// The slider cells that the slider wrappers put in place of a nib slider's cell, each a copy of it: the
// common copy step, a cell that rests the knob on whole numbers, and a cell that asks its defeasible tick
// slider where the knob may rest and lets it paint over the ticks of values not allowed.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/ui/SliderCell.h>

#include <cstdint>
#include <memory>

class CDRXV2Control;
class CDRXV2DefeasibleTickSlider;

class CDRXV2SliderCell : public platform::ui::SliderCell {
public:
    // Copies the base cell's settings into this one (the knob thickness only before 10.9); -108 without
    // a base. The slider's action stays with the slider, which keeps the nib's wiring.
    OSStatus setupSliderCellWithBaseSliderCell(const platform::ui::SliderCell* baseCell);

    // A bound as a data value: rounded halves away from zero, held to 64 bits (NaN reads 0).
    static std::int64_t dataValueOfBound(double bound);
    std::int64_t getMinDataValue() const;
    std::int64_t getMaxDataValue() const;
    OSStatus setMinDataValue(std::int64_t value);
    OSStatus setMaxDataValue(std::int64_t value);
};

class CDRXV2IntegerSliderCell : public CDRXV2SliderCell {
public:
    // A copy of the cell that stops on tick-mark values only; none on failure (its code in `outStatus`).
    static std::shared_ptr<CDRXV2IntegerSliderCell> integerSliderCellWithNSSliderCell(
        const platform::ui::SliderCell* cell, OSStatus* outStatus = nullptr);
    // The nearest whole number, halves away from zero.
    double closestTickMarkValueToValue(double value) const override;
};

class CDRXV2DefeasibleTickSliderCell : public CDRXV2SliderCell {
public:
    static std::shared_ptr<CDRXV2DefeasibleTickSliderCell> defeasibleTickSliderCellWithNSSliderCell(
        const platform::ui::SliderCell* cell, OSStatus* outStatus = nullptr);

    // The cell is held by the nib slider, which the wrapper does not own; the wrapper is held weakly, so
    // neither keeps the other alive. Once it has gone the cell rests the knob on whole numbers.
    OSStatus setDefeasibleTickSliderDataSource(CDRXV2DefeasibleTickSlider* dataSource);
    CDRXV2DefeasibleTickSlider* getDefeasibleTickSliderDataSource() const;

    double closestTickMarkValueToValue(double value) const override;
    void drawBarInside(platform::ui::Rect rect, bool flipped) override;

private:
    std::weak_ptr<CDRXV2Control*> mDefeasibleTickSliderP;
};
