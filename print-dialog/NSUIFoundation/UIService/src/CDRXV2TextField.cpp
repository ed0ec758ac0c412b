/*
 * Keeps a text field's colour and control state in line with its data. Enabling or disabling goes
 * through the base class and then recolours the text, if the wrapper's flag asks for it. An update
 * with a data ID derives the state from the allowed range and leaves the field's text untouched;
 * without one the base class does the update.
 */
#include <calderin/CDRXV2TextField.h>

#include <calderin/CDRXV2DataRange.h>

#include <platform/ui/TextField.h>

platform::ui::TextField* CDRXV2TextField::getTextField() const
{
    return dynamic_cast<platform::ui::TextField*>(getNibControl());
}

OSStatus CDRXV2TextField::setTextColor(const platform::ui::Color& color)
{
    if (auto* field = getTextField())
        field->setTextColor(color);
    return kDRXNoErr;
}

OSStatus CDRXV2TextField::setTextColorConformControlEnableState(bool enabled)
{
    if (!mChangeTextColorConformControlEnableState)
        return kDRXNoErr;
    return setTextColor(enabled ? platform::ui::Color::controlText() : platform::ui::Color::disabledControlText());
}

OSStatus CDRXV2TextField::setEnable(bool enable)
{
    return drxStatus([&] {
        // The status is kept and checked last, so the colour follows the requested state even when
        // the base class reports an error.
        const auto status = CDRXV2Control::setEnable(enable);
        DRX_CHECK(setTextColorConformControlEnableState(enable));
        DRX_CHECK(status);
    });
}

OSStatus CDRXV2TextField::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return updateControlStateByRange();
}

OSStatus CDRXV2TextField::updateControlStateByRange()
{
    return drxStatus([&] {
        auto* info = getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        DRX_CHECK(info->getDataByDataIDInfo(nullptr, &range));
        DRX_REQUIRE(range, kDRXMemFullErr);
        auto type = CDRXV2ControlDataIDInfo::getDataIDInfoControlStateType(range->getAvailableRangeCount());
        // When both limits are invalid there is no usable range, and this overrides whatever type
        // the count gave.
        if (range->getMinValue() == kDRXInvalidDataValue && range->getMaxValue() == kDRXInvalidDataValue)
            type = kDRXControlStateTypeZero;
        DRX_CHECK(info->setControlState(type));
    });
}
