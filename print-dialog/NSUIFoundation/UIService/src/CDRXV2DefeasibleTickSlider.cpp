#include <calderin/CDRXV2DefeasibleTickSlider.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2SliderCell.h>

#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Slider.h>

#include <cmath>
#include <limits>

OSStatus CDRXV2DefeasibleTickSlider::getDefeasibleTickSliderCell(CDRXV2DefeasibleTickSliderCell*& outCell) const
{
    platform::ui::SliderCell* cell = nullptr;
    getSliderCell(cell);
    outCell = dynamic_cast<CDRXV2DefeasibleTickSliderCell*>(cell);
    return outCell ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2DefeasibleTickSlider::setupControlCell()
{
    return replaceSliderCell(&CDRXV2DefeasibleTickSliderCell::defeasibleTickSliderCellWithNSSliderCell);
}

OSStatus CDRXV2DefeasibleTickSlider::setupDataSource()
{
    return drxStatus([&] {
        CDRXV2DefeasibleTickSliderCell* cell = nullptr;
        DRX_CHECK(getDefeasibleTickSliderCell(cell));
        DRX_CHECK(cell->setDefeasibleTickSliderDataSource(this));
    });
}

OSStatus CDRXV2DefeasibleTickSlider::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Slider::updateControlData(info));
        DRX_CHECK(updateSliderTickMark());
    });
}

OSStatus CDRXV2DefeasibleTickSlider::updateSliderTickMark()
{
    auto* view = getNibControl();
    if (!view)
        return kDRXParamErr;
    view->setNeedsDisplay();
    return kDRXNoErr;
}

OSStatus CDRXV2DefeasibleTickSlider::updateControlValue(std::int64_t value, const CDRXV2DataRange&)
{
    return setControlValue(value);
}

OSStatus CDRXV2DefeasibleTickSlider::updateControlState(std::int64_t value, const CDRXV2DataRange& range)
{
    if (value < getMinDataValue() || value > getMaxDataValue())
        return getControlDataIDInfo()->setControlState(kDRXControlStateTypeItemNotFound);
    return CDRXV2Slider::updateControlState(value, range);
}

std::int64_t CDRXV2DefeasibleTickSlider::defeasibleTickSliderCellClosestTickMarkValueToValue(
    const CDRXV2DefeasibleTickSliderCell& cell, double value)
{
    platform::Ref<CDRXV2DataRange> range;
    auto* info = getControlDataIDInfo();
    if (!info || info->getDataByDataIDInfo(nullptr, &range) != kDRXNoErr || !range)
        return 0;
    const auto minimum = cell.getMinDataValue();
    const auto maximum = cell.getMaxDataValue();
    // The allowed values, not every whole number of the bounds, are walked: the bounds come from the nib
    // and may be wide. Of two as near, the smaller wins, as an ascending walk that takes only strictly
    // nearer candidates would choose.
    double best = std::numeric_limits<double>::max();
    std::int64_t answer = 0;
    bool found = false;
    for (std::uint32_t i = 0; i < range->getAvailableRangeCount(); ++i) {
        const auto candidate = range->getDataOfIndex(i);
        if (candidate < minimum || candidate > maximum)
            continue;
        const double distance = std::fabs(value - static_cast<double>(candidate));
        if (distance < best || (distance == best && found && candidate < answer)) {
            best = distance;
            answer = candidate;
            found = true;
        }
    }
    return answer;
}

void CDRXV2DefeasibleTickSlider::defeasibleTickSliderCellDrawBarInside(
    const CDRXV2DefeasibleTickSliderCell& cell, platform::ui::Rect, bool)
{
    auto* context = platform::ui::GraphicsContext::current();
    platform::Ref<CDRXV2DataRange> range;
    auto* info = getControlDataIDInfo();
    if (!context || !info || info->getDataByDataIDInfo(nullptr, &range) != kDRXNoErr || !range)
        return;
    context->setFillColor(platform::ui::Color::grid());
    const auto minimum = cell.getMinDataValue();
    const auto maximum = cell.getMaxDataValue();
    // Tick k stands for minimum + k; the walk ends with the ticks there are or at the maximum (checked
    // before each step, so the sum never passes it).
    for (int k = 0; k < cell.numberOfTickMarks() && minimum <= maximum; ++k) {
        if (k > 0 && minimum + (k - 1) >= maximum)
            break;
        if (!range->isCanSet(minimum + k))
            context->fillRect(cell.rectOfTickMarkAtIndex(k));
    }
}
