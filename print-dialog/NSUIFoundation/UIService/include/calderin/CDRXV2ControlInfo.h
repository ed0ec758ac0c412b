// Base of the four information records a control keeps through its info manager: the creation record,
// the setting code with its state words, the localization state and the click state. A record reaches
// its control through the manager; neither link is owned.
#pragma once

#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

namespace platform::ui {
class Control;
class UIObject;
class View;
} // namespace platform::ui
class CDRXV2Control;
class CDRXV2ControlInfoManager;
class CDRXV2PDEDataManager;

class CDRXV2ControlInfo : public platform::Object {
public:
    virtual OSStatus onInitialize(CDRXV2ControlInfoManager* manager);

    // Event hooks; the base does nothing and reports success.
    virtual OSStatus onWillCreateControl(const SNSControlCreationData&) { return kDRXNoErr; }
    virtual OSStatus onDidCreateControl() { return kDRXNoErr; }
    virtual OSStatus onWillLocalizeControl() { return kDRXNoErr; }
    virtual OSStatus onWillControlClicked(platform::ui::UIObject*) { return kDRXNoErr; }
    virtual OSStatus onDidControlClicked(platform::ui::UIObject*) { return kDRXNoErr; }

    CDRXV2ControlInfoManager* getControlInfoManager() const { return mControlInfoManagerP; }
    CDRXV2Control* getControl() const;
    platform::ui::View* getNibControl() const;
    // -50 (none handed out) when the view is not a control.
    OSStatus getNibControlAsNSControl(platform::ui::Control*& outControl) const;
    CDRXV2PDEDataManager* getPDEDataManager() const;

private:
    CDRXV2ControlInfoManager* mControlInfoManagerP = nullptr;
};
