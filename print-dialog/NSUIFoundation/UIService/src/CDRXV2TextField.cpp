#include <calderin/CDRXV2TextField.h>

#include <calderin/CDRXV2DataRange.h>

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
        if (range->getMinValue() == kDRXInvalidDataValue && range->getMaxValue() == kDRXInvalidDataValue)
            type = kDRXControlStateTypeZero;
        DRX_CHECK(info->setControlState(type));
    });
}
