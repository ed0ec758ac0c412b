// The wrapper of a text field: shown, hidden, enabled or disabled by its setting's allowed values; the
// text itself is the nib's or the localized title.
#pragma once

#include <calderin/CDRXV2Control.h>

#include <platform/ui/Color.h>

namespace platform::ui {
class TextField;
}

class CDRXV2TextField : public CDRXV2Control {
public:
    platform::ui::TextField* getTextField() const;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus setTextColor(const platform::ui::Color& color);
    // The control text colour, or the disabled one, while the colour follows the enabled state.
    virtual OSStatus setTextColorConformControlEnableState(bool enabled);
    // The base enabling, then the text colour.
    OSStatus setEnable(bool enable) override;

    // Whether the text colour follows the control's enabled state.
    OSStatus setChangeTextColorConformControlEnableState(bool state)
    {
        mChangeTextColorConformControlEnableState = state;
        return kDRXNoErr;
    }
    bool isChangeTextColorConformControlEnableState() const { return mChangeTextColorConformControlEnableState; }

protected:
    // The state of the setting's allowed values; none at all (no minimum, no maximum) is type 3.
    OSStatus updateControlStateByRange();

private:
    bool mChangeTextColorConformControlEnableState = true;
};
