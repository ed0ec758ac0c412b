#include <calderin/CDRXV2ControlDataIDInfo.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2ControlDataIDInfo::setControlState(std::uint32_t stateType)
{
    return drxStatus([&] {
        auto* control = getControl();
        DRX_REQUIRE(control, kDRXMemFullErr);
        const auto word = getDataIDInfoControlState(stateType);
        if (word & kDRXControlStateShow)
            DRX_CHECK(control->setHidden(false));
        else if (word & kDRXControlStateHide)
            DRX_CHECK(control->setHidden(true));
        if (word & kDRXControlStateEnable)
            DRX_CHECK(control->setEnable(true));
        else if (word & kDRXControlStateDisable)
            DRX_CHECK(control->setEnable(false));
    });
}

OSStatus CDRXV2ControlDataIDInfo::getDataByDataIDInfo(
    std::int64_t* outValue, platform::Ref<CDRXV2DataRange>* outRange) const
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        if (outValue)
            DRX_CHECK(dataManager->getDataByDataID(mDataID, *outValue));
        if (outRange)
            DRX_CHECK(dataManager->getDataRangeByDataID(mDataID, *outRange));
    });
}

OSStatus CDRXV2ControlDataIDInfo::getDefaultDataByDataIDInfo(std::int64_t& outValue) const
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        DRX_CHECK(dataManager->getDefaultDataByDataID(mDataID, outValue));
    });
}

OSStatus CDRXV2ControlDataIDInfo::getAllDataRangeByDataIDInfo(platform::Ref<CDRXV2DataRange>& outRange) const
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        DRX_CHECK(dataManager->getAllDataRangeByDataID(mDataID, outRange));
    });
}
