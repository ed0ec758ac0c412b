// The wrapper of a matrix that follows the state of a button: with bit 1 of its type, the matrix is
// enabled only while the button's setting is 1.
#pragma once

#include <calderin/CDRXV2Button.h>
#include <calderin/CDRXV2Matrix.h>

#include <cstdint>

class CDRXV2ConformButtonStateMatrix : public CDRXV2Matrix {
public:
    static constexpr std::uint32_t kConformButtonStateOn = 1;

    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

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
    bool isValidConformButtonStateControl() const { return mConformButtonStateControlP != nullptr; }
    // Without a governing button the matrix keeps its state and the answer is 0.
    OSStatus setEnableByConformButtonStateControl();

private:
    platform::Ref<CDRXV2Button> mConformButtonStateControlP;
    std::uint32_t mConformButtonStateType = 0;
};
