#include <calderin/CDRXV2ControlEventInfo.h>

#include <calderin/CDRXV2Control.h>

#include <platform/ui/MenuItem.h>

OSStatus CDRXV2ControlEventInfo::onDidCreateControl()
{
    CDRXV2ControlInfo::onDidCreateControl();
    return updateLastControlValue();
}

void CDRXV2ControlEventInfo::setControlClickSender(platform::ui::UIObject* sender)
{
    mControlClickSenderP = sender ? sender->weak_from_this().lock() : nullptr;
}

OSStatus CDRXV2ControlEventInfo::onWillControlClicked(platform::ui::UIObject* sender)
{
    if (sender != mControlClickSenderP.get())
        mControlClickSenderP = sender ? sender->weak_from_this().lock() : nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2ControlEventInfo::onDidControlClicked(platform::ui::UIObject*)
{
    const auto status = updateLastControlValue();
    mControlClickSenderP.reset();
    return status;
}

OSStatus CDRXV2ControlEventInfo::updateLastControlValue()
{
    return drxStatus([&] {
        auto* control = getControl();
        DRX_REQUIRE(control, kDRXMemFullErr);
        mLastControlValue = control->getControlValue();
    });
}

OSStatus CDRXV2ControlEventInfo::getControlClickSenderAsNSMenuItem(platform::ui::MenuItem*& outItem) const
{
    outItem = dynamic_cast<platform::ui::MenuItem*>(mControlClickSenderP.get());
    return outItem ? kDRXNoErr : kDRXMemFullErr;
}
