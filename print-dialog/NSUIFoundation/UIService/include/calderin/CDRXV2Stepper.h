// The wrapper of a stepper (little arrows) bound to a numeric setting: its bounds are the smallest and
// largest allowed values, so the arrows never step outside them; after a click the keyboard focus goes
// to the linked text field.
#pragma once

#include <calderin/CDRXV2LinkedTextFieldControl.h>

namespace platform::ui {
class Stepper;
}
class CDRXV2DataRange;

class CDRXV2Stepper : public CDRXV2LinkedTextFieldControl {
public:
    using CDRXV2Control::onClicked;

    platform::ui::Stepper* getStepper() const;
    std::string getControlTitle() const override { return {}; }
    OSStatus setControlTitle(const std::string&) override { return kDRXNoErr; }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    virtual OSStatus updateControlValue(std::int64_t value, const CDRXV2DataRange& range);
    // Type 3 without an allowed value, else type 1 (one allowed value too).
    virtual OSStatus updateControlState(std::int64_t value, const CDRXV2DataRange& range);
    OSStatus onClicked(platform::ui::UIObject* sender) override;
};
