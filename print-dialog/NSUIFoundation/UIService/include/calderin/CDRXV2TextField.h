// The wrapper of a text field: shown, hidden, enabled or disabled by its setting's allowed values; the
// text itself is the nib's or the localized title.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2TextField : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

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
