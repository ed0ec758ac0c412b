// The wrapper of a matrix that follows the state of a button.
#pragma once

#include <calderin/CDRXV2Button.h>
#include <calderin/CDRXV2Matrix.h>

#include <cstdint>

class CDRXV2ConformButtonStateMatrix : public CDRXV2Matrix {
public:
    OSStatus setConformButtonStateControl(platform::Ref<CDRXV2Button> button)
    {
        mConformButtonStateControlP = std::move(button);
        return kDRXNoErr;
    }
    OSStatus setConformButtonStateType(std::uint32_t type)
    {
        mConformButtonStateType = type;
        return kDRXNoErr;
    }
    CDRXV2Button* getConformButtonStateControl() const { return mConformButtonStateControlP.get(); }
    std::uint32_t getConformButtonStateType() const { return mConformButtonStateType; }

private:
    platform::Ref<CDRXV2Button> mConformButtonStateControlP;
    std::uint32_t mConformButtonStateType = 0;
};
