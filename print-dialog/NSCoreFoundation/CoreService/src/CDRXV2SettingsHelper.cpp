#include <calderin/CDRXV2SettingsHelper.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2SettingsHelper::record(std::string operation)
{
    return drxStatus([&] {
        DRX_REQUIRE(mDataManagerP, kDRXMemFullErr);
        DRX_CHECK(mDataManagerP->recordCall(operation));
    });
}
