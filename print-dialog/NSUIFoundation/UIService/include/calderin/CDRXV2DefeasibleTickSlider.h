// A slider whose tick marks stand for every whole value between its nib bounds, of which only some may be
// allowed: the knob rests on the nearest allowed value (of two as near, the smaller) and the ticks of the
// others are painted over in the grid colour. The nib gives one tick mark per whole value, so tick k
// stands for the minimum + k. The bounds stay as designed; a value outside them hides the slider.
#pragma once

#include <calderin/CDRXV2Slider.h>

#include <platform/ui/Geometry.h>

class CDRXV2DefeasibleTickSliderCell;

class CDRXV2DefeasibleTickSlider : public CDRXV2Slider {
public:
    // -108 (none) when the cell is of another class.
    OSStatus getDefeasibleTickSliderCell(CDRXV2DefeasibleTickSliderCell*& outCell) const;
    OSStatus setupControlCell() override;
    OSStatus setupDataSource() override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Redraws the slider, so that the painted ticks follow the allowed values.
    OSStatus updateSliderTickMark();
    OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range) override;
    // Type 0 for a value outside the bounds, else the type of the number of allowed values.
    OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range) override;

    // DefeasibleTickSliderCellDataSourceMethod. Without an allowed whole number within the bounds, 0.
    std::int64_t defeasibleTickSliderCellClosestTickMarkValueToValue(
        const CDRXV2DefeasibleTickSliderCell& cell, double value);
    void defeasibleTickSliderCellDrawBarInside(
        const CDRXV2DefeasibleTickSliderCell& cell, platform::ui::Rect rect, bool flipped);
};
