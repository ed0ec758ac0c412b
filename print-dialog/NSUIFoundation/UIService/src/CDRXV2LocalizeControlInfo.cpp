/*
 * Resets a control's localization state and localizes the control afresh.
 */
#include <calderin/CDRXV2LocalizeControlInfo.h>

#include <calderin/CDRXV2Control.h>

OSStatus CDRXV2LocalizeControlInfo::onInitialize(CDRXV2ControlInfoManager* manager)
{
    CDRXV2ControlInfo::onInitialize(manager);
    mMenuItemTitleDicP.clear();
    mControlCellTitlesP.clear();
    auto* control = getControl();
    // A tool tip reading "nil" is a marker, not a text to show.
    mIsRemoveToolTip = control && control->getToolTip() == "nil";
    return kDRXNoErr;
}

OSStatus CDRXV2LocalizeControlInfo::reLocalizeControl()
{
    return drxStatus([&] {
        auto* control = getControl();
        DRX_REQUIRE(control, kDRXMemFullErr);
        // Read before the keys are restored and set again last, so the value survives any change
        // made by localizing.
        const auto value = control->getControlValue();
        DRX_CHECK(restoreLocalizeKey());
        DRX_CHECK(control->setupLocalizeControl());
        DRX_CHECK(control->setControlValue(value));
    });
}
