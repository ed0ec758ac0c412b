/*
 * Keeps a stepper's limits, value and enabled state in step with the data range of its setting. An
 * update sets limits and value first, then the state, and a click passes through the base handling
 * before focus moves to the linked text field.
 */
#include <calderin/CDRXV2Stepper.h>

#include <calderin/CDRXV2DataRange.h>

#include <platform/ui/Stepper.h>

platform::ui::Stepper* CDRXV2Stepper::getStepper() const
{
    return dynamic_cast<platform::ui::Stepper*>(getNibControl());
}

OSStatus CDRXV2Stepper::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            DRX_CHECK(updateControlValue(value, range));
            DRX_CHECK(updateControlState(value, range));
        });
    });
}

OSStatus CDRXV2Stepper::updateControlValue(std::int64_t value, const CDRXV2DataRange& range)
{
    return drxStatus([&] {
        auto* stepper = getStepper();
        DRX_REQUIRE(stepper, kDRXMemFullErr);
        if (range.isDisable()) {
            // A disabled range supplies no usable limits, so the stepper rests at 0 in the middle
            // of -1 to 1.
            stepper->setMinValue(-1.0);
            stepper->setMaxValue(1.0);
            DRX_CHECK(setControlValue(0));
            return;
        }
        // Both limits go in before the value, so the value is never set against the previous
        // range.
        stepper->setMinValue(static_cast<double>(range.getMinValue()));
        stepper->setMaxValue(static_cast<double>(range.getMaxValue()));
        DRX_CHECK(setControlValue(value));
    });
}

OSStatus CDRXV2Stepper::updateControlState(std::int64_t, const CDRXV2DataRange& range)
{
    return getControlDataIDInfo()->setControlState(
        range.isDisable() ? kDRXControlStateTypeZero : kDRXControlStateTypeOverOne);
}

OSStatus CDRXV2Stepper::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Control::onClicked(sender));
        focusLinkTextField();
    });
}
