// The wrapper of a slider bound to a numeric setting: the knob rests on whole numbers (an integer cell in
// place of the nib's unless the nib slider stops on tick marks only), the bounds span all values of the
// setting, the state follows the allowed values, and after a click the keyboard focus goes to the linked
// text field.
#pragma once

#include <calderin/CDRXV2LinkedTextFieldControl.h>

#include <functional>
#include <memory>

namespace platform::ui {
class Slider;
class SliderCell;
} // namespace platform::ui
class CDRXV2DataRange;

class CDRXV2Slider : public CDRXV2LinkedTextFieldControl {
public:
    using CDRXV2Control::onClicked;

    platform::ui::Slider* getSlider() const;
    // -108 (none) without a slider.
    OSStatus getSliderCell(platform::ui::SliderCell*& outCell) const;
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    // The bounds as whole numbers, halves away from zero; 0 without a slider.
    std::int64_t getMinDataValue() const;
    std::int64_t getMaxDataValue() const;
    OSStatus setMinDataValue(std::int64_t value);
    OSStatus setMaxDataValue(std::int64_t value);
    bool allowsTickMarkValuesOnly() const;
    OSStatus setTickMarks(int count);

    OSStatus setupControlCell() override;
    // An integer cell copied from the current one in its place; -108 when it cannot be made.
    OSStatus setIntegerSliderCell();

    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Bounds from all values of the setting, then the value; -1 to 1 and 0 when they cannot be read.
    virtual OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range);
    virtual OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range);
    OSStatus onClicked(platform::ui::UIObject* sender) override;

protected:
    // Puts the copy `copy` makes of the current cell in its place; -108 when it makes none.
    using CellCopy = std::function<std::shared_ptr<platform::ui::SliderCell>(const platform::ui::SliderCell*, OSStatus*)>;
    OSStatus replaceSliderCell(const CellCopy& copy);
};
