#include <calderin/CDRXV2ControlInfo.h>

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlInfoManager.h>

#include <platform/ui/Control.h>

OSStatus CDRXV2ControlInfo::onInitialize(CDRXV2ControlInfoManager* manager)
{
    mControlInfoManagerP = manager;
    return kDRXNoErr;
}

CDRXV2Control* CDRXV2ControlInfo::getControl() const
{
    return mControlInfoManagerP ? mControlInfoManagerP->getControl() : nullptr;
}

platform::ui::View* CDRXV2ControlInfo::getNibControl() const
{
    auto* control = getControl();
    return control ? control->getNibControl() : nullptr;
}

OSStatus CDRXV2ControlInfo::getNibControlAsNSControl(platform::ui::Control*& outControl) const
{
    outControl = dynamic_cast<platform::ui::Control*>(getNibControl());
    return outControl ? kDRXNoErr : kDRXParamErr;
}

CDRXV2PDEDataManager* CDRXV2ControlInfo::getPDEDataManager() const
{
    auto* control = getControl();
    return control ? control->getPDEDataManager() : nullptr;
}
