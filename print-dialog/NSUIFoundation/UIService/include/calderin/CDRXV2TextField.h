// The wrapper of a text field.
#pragma once

#include <calderin/CDRXV2Control.h>

class CDRXV2TextField : public CDRXV2Control {
public:
    // Whether the text colour follows the control's enabled state.
    OSStatus setChangeTextColorConformControlEnableState(bool state)
    {
        mChangeTextColorConformControlEnableState = state;
        return kDRXNoErr;
    }
    bool isChangeTextColorConformControlEnableState() const { return mChangeTextColorConformControlEnableState; }

private:
    bool mChangeTextColorConformControlEnableState = false;
};
