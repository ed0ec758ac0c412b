/*
 * Slider cells that rest only on whole or permitted values and expose their limits as 64-bit
 * integers. A new cell is made by copying the settings of an existing platform cell, then
 * restricting it to tick values and setting the value again. Each subclass decides where a value
 * rests: one rounds it, the other asks a data source and rounds when there is none. The data
 * source is held weakly, so it has to be looked up again at each use.
 */
#include <calderin/CDRXV2SliderCell.h>

#include <calderin/CDRXV2DefeasibleTickSlider.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Math.h>

#include <platform/ui/GraphicsContext.h>

#include <cmath>
#include <limits>

std::int64_t CDRXV2SliderCell::dataValueOfBound(double value)
{
    const double rounded = UDRXV2Math::roundOfDecimalPoint(value);
    // A NaN limit becomes 0, because casting NaN to an integer is undefined.
    if (std::isnan(rounded))
        return 0;
    // The cut-off sits just inside the 64-bit limit of about 9.223e18, so the cast below stays in
    // range. A limit of 1e19, for example, comes back as the largest int64 rather than
    // overflowing.
    if (rounded <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    if (rounded >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(rounded);
}

namespace {

template <class Cell> std::shared_ptr<Cell> copiedCell(const platform::ui::SliderCell* base, OSStatus* outStatus)
{
    auto cell = std::make_shared<Cell>();
    const auto status = cell->setupSliderCellWithBaseSliderCell(base);
    if (outStatus)
        *outStatus = status;
    // A null base is refused by the setup call, so returning here also keeps the read of
    // base->doubleValue() below from touching a null pointer.
    if (status != kDRXNoErr)
        return nullptr;
    // Must follow the setup, which copies the base's own tick setting over this one.
    cell->setAllowsTickMarkValuesOnly(true);
    // The base's value again, now resting where this cell rests it.
    cell->setDoubleValue(base->doubleValue());
    return cell;
}

} // namespace

OSStatus CDRXV2SliderCell::setupSliderCellWithBaseSliderCell(const platform::ui::SliderCell* baseCell)
{
    return drxStatus([&] {
        DRX_REQUIRE(baseCell, kDRXMemFullErr);
        setMinValue(baseCell->minValue());
        setMaxValue(baseCell->maxValue());
        setAltIncrementValue(baseCell->altIncrementValue());
        setSliderType(baseCell->sliderType());
        setNumberOfTickMarks(baseCell->numberOfTickMarks());
        setTickMarkPosition(baseCell->tickMarkPosition());
        setAllowsTickMarkValuesOnly(baseCell->allowsTickMarkValuesOnly());
        setDoubleValue(baseCell->doubleValue());
        setContinuous(baseCell->isContinuous());
        setEnabled(baseCell->isEnabled());
        setControlSize(baseCell->controlSize());
        if (!UDRXV2Env::isAboveOSVersion(0x1090))
            setKnobThickness(baseCell->knobThickness());
    });
}

std::int64_t CDRXV2SliderCell::getMinDataValue() const { return dataValueOfBound(minValue()); }
std::int64_t CDRXV2SliderCell::getMaxDataValue() const { return dataValueOfBound(maxValue()); }

OSStatus CDRXV2SliderCell::setMinDataValue(std::int64_t value)
{
    setMinValue(static_cast<double>(value));
    return kDRXNoErr;
}

OSStatus CDRXV2SliderCell::setMaxDataValue(std::int64_t value)
{
    setMaxValue(static_cast<double>(value));
    return kDRXNoErr;
}

std::shared_ptr<CDRXV2IntegerSliderCell> CDRXV2IntegerSliderCell::integerSliderCellWithNSSliderCell(
    const platform::ui::SliderCell* cell, OSStatus* outStatus)
{
    return copiedCell<CDRXV2IntegerSliderCell>(cell, outStatus);
}

double CDRXV2IntegerSliderCell::closestTickMarkValueToValue(double value) const
{
    return UDRXV2Math::roundOfDecimalPoint(value);
}

std::shared_ptr<CDRXV2DefeasibleTickSliderCell> CDRXV2DefeasibleTickSliderCell::defeasibleTickSliderCellWithNSSliderCell(
    const platform::ui::SliderCell* cell, OSStatus* outStatus)
{
    return copiedCell<CDRXV2DefeasibleTickSliderCell>(cell, outStatus);
}

OSStatus CDRXV2DefeasibleTickSliderCell::setDefeasibleTickSliderDataSource(CDRXV2DefeasibleTickSlider* dataSource)
{
    // Setting the same source again keeps the existing weak reference; passing null clears a live
    // one.
    if (dataSource != getDefeasibleTickSliderDataSource())
        mDefeasibleTickSliderP = dataSource ? dataSource->weakSelf() : std::weak_ptr<CDRXV2Control*>();
    return kDRXNoErr;
}

CDRXV2DefeasibleTickSlider* CDRXV2DefeasibleTickSliderCell::getDefeasibleTickSliderDataSource() const
{
    // The weak reference guards a pointer to the control, so a destroyed control yields null here
    // instead of a dangling pointer. Callers must test the result each time.
    auto alive = mDefeasibleTickSliderP.lock();
    return alive ? dynamic_cast<CDRXV2DefeasibleTickSlider*>(*alive) : nullptr;
}

double CDRXV2DefeasibleTickSliderCell::closestTickMarkValueToValue(double value) const
{
    auto* dataSource = getDefeasibleTickSliderDataSource();
    if (!dataSource)
        return UDRXV2Math::roundOfDecimalPoint(value);
    return static_cast<double>(dataSource->defeasibleTickSliderCellClosestTickMarkValueToValue(*this, value));
}

void CDRXV2DefeasibleTickSliderCell::drawBarInside(platform::ui::Rect rect, bool flipped)
{
    // The source may change colours or clipping while it draws over the standard bar; saving and
    // restoring keeps those changes from reaching later drawing.
    platform::ui::GraphicsContext::saveGraphicsState();
    CDRXV2SliderCell::drawBarInside(rect, flipped);
    if (auto* dataSource = getDefeasibleTickSliderDataSource())
        dataSource->defeasibleTickSliderCellDrawBarInside(*this, rect, flipped);
    platform::ui::GraphicsContext::restoreGraphicsState();
}
