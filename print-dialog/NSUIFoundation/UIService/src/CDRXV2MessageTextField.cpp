/*
 * Shows a localised message picked by the value behind the control's data ID, and hides the field
 * when that value is 0.
 */
#include <calderin/CDRXV2MessageTextField.h>

#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2MessageTextField::updateControlData(SNSUpdateControlInfo& info)
{
    // Without a data ID there is no value to follow, so the plain text field's update applies.
    if (getDataID() == 0)
        return CDRXV2TextField::updateControlData(info);
    return drxStatus([&] {
        std::int64_t value = 0;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, nullptr));
        if (value == 0) {
            DRX_CHECK(setHidden(true));
            return;
        }
        auto* dataManager = getPDEDataManager();
        auto* localize = dataManager ? dataManager->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        std::string message;
        DRX_CHECK(localize->getLocalizeCurrrentDataStringByDataID(getDataID(), &message, nullptr));
        // The title is set before the field is shown, so it does not reappear with its old text.
        DRX_CHECK(setControlTitle(message));
        DRX_CHECK(setHidden(false));
    });
}

OSStatus CDRXV2MessageTextField::setHidden(bool hidden)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2TextField::setHidden(hidden));
        // The link image is optional and follows the text's visibility.
        if (mLinkImageViewP)
            DRX_CHECK(mLinkImageViewP->setHidden(hidden));
    });
}
