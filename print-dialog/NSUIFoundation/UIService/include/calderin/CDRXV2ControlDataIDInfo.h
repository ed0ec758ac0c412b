// The setting code a control stands for, and the show, hide, enable and disable words of its four
// state types.
#pragma once

#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>

#include <array>
#include <cstdint>

// Bits of a state word.
enum : std::uint32_t {
    kDRXControlStateShow = 1,
    kDRXControlStateHide = 2,
    kDRXControlStateEnable = 4,
    kDRXControlStateDisable = 8,
};

class CDRXV2ControlDataIDInfo : public platform::Object {
public:
    static constexpr std::uint32_t kStateTypeCount = 4;

    DataID getDataIDInfoDataID() const { return mDataID; }
    void setDataIDInfoDataID(DataID dataID) { mDataID = dataID; }
    // A type outside 0 to 3 changes nothing.
    void setDataIDInfoControlState(std::uint32_t stateType, std::uint32_t state)
    {
        if (stateType < kStateTypeCount)
            mControlStates[stateType] = state;
    }
    // 0 for a type outside 0 to 3.
    std::uint32_t getDataIDInfoControlState(std::uint32_t stateType) const
    {
        return stateType < kStateTypeCount ? mControlStates[stateType] : 0;
    }

private:
    DataID mDataID = 0;
    std::array<std::uint32_t, kStateTypeCount> mControlStates {};
};
