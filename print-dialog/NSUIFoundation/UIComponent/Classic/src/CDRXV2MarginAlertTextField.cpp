/*
 * Refreshes the alert text through the base class, then enables it if the paper source in "PSrc"
 * passes isAutoExpandBorderless. A failed step returns its status before setEnable is reached.
 */
#include <calderin/CDRXV2MarginAlertTextField.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2MarginAlertTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2MessageTextField::updateControlData(info));
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t paperSource = 0;
        DRX_CHECK(settings->getDataByDataID(drxDataID("PSrc"), paperSource));
        DRX_CHECK(setEnable(CDRXV2PDEDataManager::isAutoExpandBorderless(paperSource)));
    });
}
