/*
 * Shows the localized text of the current "Ink_" value in a static field. onCreateFinish sets the
 * control states once after the base has finished, and each updateControlData lets the base
 * refresh first and then replaces the title.
 */
#include <calderin/CDRXV2LFPPurposeSettingColorStaticTextField.h>

#include <calderin/CDRXV2ControlDataIDInfo.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2LFPPurposeSettingColorStaticTextField::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::onCreateFinish(record));
        auto* info = getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXMemFullErr);
        // The three state types get the same show and enable bits, so the field's state does not
        // differ between them.
        for (const auto type : { kDRXControlStateTypeOverOne, kDRXControlStateTypeOne, kDRXControlStateTypeZero })
            info->setDataIDInfoControlState(type, kDRXControlStateShow | kDRXControlStateEnable);
    });
}

OSStatus CDRXV2LFPPurposeSettingColorStaticTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::updateControlData(info));
        auto* model = getPDEDataManager();
        auto* localize = model ? model->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string caption;
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(drxDataID("Ink_"), &caption, nullptr));
        DRX_CHECK(setControlTitle(caption));
    });
}
