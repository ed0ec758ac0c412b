/*
 * Shows a two-valued setting as a check box and turns the box's state back into the setting's
 * value. An update fetches value and range through updateControlDataWith, sets the value first and
 * then derives the show and enable state from the range. The reversal classes translate between
 * setting and box in both directions, and the DisableRangeShowOFF classes force a clear box when
 * the range is disabled.
 */
#include <calderin/CDRXV2CheckBox.h>

#include <calderin/CDRXV2DataRange.h>

#include <platform/ui/Button.h>

namespace {

// Shown and disabled in place of hidden when no value is allowed.
OSStatus showDisabledWithoutValues(CDRXV2Control& control)
{
    if (auto* info = control.getControlDataIDInfo())
        info->setDataIDInfoControlState(kDRXControlStateTypeZero, kDRXControlStateShow | kDRXControlStateDisable);
    return kDRXNoErr;
}

} // namespace

OSStatus CDRXV2CheckBox::updateControlData(SNSUpdateControlInfo& info)
{
    return updateControlDataWith(info, [this](std::int64_t value, const CDRXV2DataRange& range) {
        return drxStatus([&] {
            DRX_CHECK(updateControlValue(value, range));
            DRX_CHECK(updateControlState(value, range));
        });
    });
}

OSStatus CDRXV2CheckBox::updateControlValue(std::int64_t value, const CDRXV2DataRange&)
{
    return setControlValue(value);
}

// Accepts firstValue() and the value after it. With firstValue() 1, values 1 and 2 give offsets 0
// and 1, while 0 wraps to the largest 64-bit number and counts as not found. The info pointer is
// used untested because updateControlDataWith has already checked it.
OSStatus CDRXV2CheckBox::updateControlState(std::int64_t value, const CDRXV2DataRange& range)
{
    // Compared unsigned, so a negative value is outside the pair too.
    const auto offset = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(firstValue());
    const auto type = offset <= 1 ? CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range.getAvailableRangeCount())
                                  : kDRXControlStateTypeItemNotFound;
    return getControlDataIDInfo()->setControlState(type);
}

OSStatus CDRXV2CheckBox::setupLocalizeControl()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2Button::setupLocalizeControl());
        auto* button = dynamic_cast<platform::ui::Button*>(getNibControl());
        if (!button)
            return;
        const auto before = button->frame();
        button->sizeToFit();
        if (button->alignment() == platform::ui::TextAlignment::Right) {
            const auto after = button->frame();
            // Keeps the right edge fixed after the resize: x 100 and width 80 shrinking to 60
            // gives 100 + 80 - 60 = 120, so the edge stays at 180.
            button->setFrameOrigin({ after.x + before.width - after.width, after.y });
        }
    });
}

// The invalid marker passes through unchanged; otherwise it would be read as a ticked box and
// become 0.
std::int64_t CDRXV2ReversalCheckBox::getControlValue() const
{
    const auto state = CDRXV2CheckBox::getControlValue();
    return state == kDRXInvalidDataValue ? state : (state == 0 ? 1 : 0);
}

OSStatus CDRXV2ReversalCheckBox::setControlValue(std::int64_t value)
{
    return CDRXV2CheckBox::setControlValue(value == 0 ? 1 : 0);
}

// Maps box states 0 and 1 to setting values 1 and 2; setControlValue subtracts the 1 again.
std::int64_t CDRXV2ReversalCheckBox2::getControlValue() const
{
    const auto state = CDRXV2CheckBox::getControlValue();
    return state == kDRXInvalidDataValue ? state : state + 1;
}

OSStatus CDRXV2ReversalCheckBox2::setControlValue(std::int64_t value)
{
    return CDRXV2CheckBox::setControlValue(value - 1);
}

OSStatus CDRXV2DisableRangeShowOFFCheckBox::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2CheckBox::onCreateFinish(record));
        DRX_CHECK(showDisabledWithoutValues(*this));
    });
}

// A disabled range overrides the stored value, so the box is drawn clear whatever the setting
// holds.
OSStatus CDRXV2DisableRangeShowOFFCheckBox::updateControlValue(std::int64_t value, const CDRXV2DataRange& range)
{
    return setControlValue(range.isDisable() ? 0 : value);
}

OSStatus CDRXV2DisableRangeShowOFFReversalCheckBox::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2ReversalCheckBox::onCreateFinish(record));
        DRX_CHECK(showDisabledWithoutValues(*this));
    });
}

OSStatus CDRXV2DisableRangeShowOFFReversalCheckBox::updateControlValue(std::int64_t value, const CDRXV2DataRange& range)
{
    // 1 is a clear box once reversed.
    return setControlValue(range.isDisable() ? 1 : value);
}
