/*
 * Shows a setting's value on a slider. On each update the bounds come from all the values the
 * setting knows, then the position is set, and last the state follows from the values allowed now.
 * setupControlCell exchanges the slider's cell for an integer one, unless the slider stops at tick
 * marks only.
 */
#include <calderin/CDRXV2Slider.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2SliderCell.h>

#include <platform/ui/Slider.h>

platform::ui::Slider* CDRXV2Slider::getSlider() const
{
    return dynamic_cast<platform::ui::Slider*>(getNibControl());
}

// The cell still belongs to the slider, so the pointer shouldn't be kept past a setCell call. With
// no slider or no cell, outCell is null and the result is kDRXParamErr.
OSStatus CDRXV2Slider::getSliderCell(platform::ui::SliderCell*& outCell) const
{
    auto* slider = getSlider();
    outCell = slider ? slider->cell().get() : nullptr;
    return outCell ? kDRXNoErr : kDRXParamErr;
}

// Without a slider the result is 0, which can't be told from a real bound of 0; getMaxDataValue
// does the same.
std::int64_t CDRXV2Slider::getMinDataValue() const
{
    auto* slider = getSlider();
    return slider ? CDRXV2SliderCell::dataValueOfBound(slider->minValue()) : 0;
}

std::int64_t CDRXV2Slider::getMaxDataValue() const
{
    auto* slider = getSlider();
    return slider ? CDRXV2SliderCell::dataValueOfBound(slider->maxValue()) : 0;
}

OSStatus CDRXV2Slider::setMinDataValue(std::int64_t value)
{
    auto* slider = getSlider();
    if (!slider)
        return kDRXParamErr;
    slider->setMinValue(static_cast<double>(value));
    return kDRXNoErr;
}

OSStatus CDRXV2Slider::setMaxDataValue(std::int64_t value)
{
    auto* slider = getSlider();
    if (!slider)
        return kDRXParamErr;
    slider->setMaxValue(static_cast<double>(value));
    return kDRXNoErr;
}

bool CDRXV2Slider::allowsTickMarkValuesOnly() const
{
    auto* slider = getSlider();
    return slider && slider->allowsTickMarkValuesOnly();
}

OSStatus CDRXV2Slider::setTickMarks(int count)
{
    auto* slider = getSlider();
    if (!slider)
        return kDRXParamErr;
    slider->setNumberOfTickMarks(count);
    return kDRXNoErr;
}

// A slider limited to tick marks keeps the cell it has.
OSStatus CDRXV2Slider::setupControlCell()
{
    // A view that is no slider has no cell to replace.
    if (!getSlider() || allowsTickMarkValuesOnly())
        return kDRXNoErr;
    return setIntegerSliderCell();
}

OSStatus CDRXV2Slider::setIntegerSliderCell()
{
    return replaceSliderCell(&CDRXV2IntegerSliderCell::integerSliderCellWithNSSliderCell);
}

// Makes a new cell from the current one through the given function and installs it. The old cell
// stays in place if the copy fails.
OSStatus CDRXV2Slider::replaceSliderCell(const CellCopy& copy)
{
    return drxStatus([&] {
        platform::ui::SliderCell* current = nullptr;
        DRX_CHECK(getSliderCell(current));
        OSStatus status = kDRXNoErr;
        auto cell = copy(current, &status);
        // The copy function's own error is passed on; if it gave no cell and no error,
        // kDRXMemFullErr stands in.
        DRX_REQUIRE(cell, status != kDRXNoErr ? status : kDRXMemFullErr);
        // getSlider can't be null here, because getSliderCell succeeds only with a slider.
        getSlider()->setCell(std::move(cell));
    });
}

OSStatus CDRXV2Slider::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            DRX_CHECK(updateControlValue(value, range));
            DRX_CHECK(updateControlState(value, range));
        });
    });
}

OSStatus CDRXV2Slider::updateControlValue(std::int64_t value, const CDRXV2DataRange&)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2DataRange> all;
        // A setting without any value has no bounds to show either.
        if (getControlDataIDInfo()->getAllDataRangeByDataIDInfo(all) != kDRXNoErr || !all || all->isDisable()) {
            // Bounds of -1 and 1 with the value 0 put the knob in the middle and keep the two
            // bounds apart.
            DRX_CHECK(setMinDataValue(-1));
            DRX_CHECK(setMaxDataValue(1));
            DRX_CHECK(setControlValue(0));
            return;
        }
        // Bounds are taken from all values, not the allowed ones, so the scale stays put when
        // fewer are allowed. They are set before the value, so that it is placed on the new scale:
        // with -50 to 50, a value of 20 sits at 70 percent.
        DRX_CHECK(setMinDataValue(all->getMinValue()));
        DRX_CHECK(setMaxDataValue(all->getMaxValue()));
        DRX_CHECK(setControlValue(value));
    });
}

// Only the number of allowed values decides the state; the value itself is ignored.
OSStatus CDRXV2Slider::updateControlState(std::int64_t, const CDRXV2DataRange& range)
{
    return getControlDataIDInfo()->setControlState(
        CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount()));
}

OSStatus CDRXV2Slider::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        // The base class handles the click first, and the linked text field gets the focus only if
        // that succeeded.
        DRX_CHECK(CDRXV2Control::onClicked(sender));
        focusLinkTextField();
    });
}
