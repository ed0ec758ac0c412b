// The setting code a control stands for, and the show, hide, enable and disable words of its four
// state types: the rule that turns the number of allowed values into the control's visible state.
#pragma once

#include <calderin/CDRXV2ControlInfo.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <array>
#include <cstdint>

class CDRXV2DataRange;

// Bits of a state word. A word may hold one flag of each pair; with neither, that attribute is left alone.
enum : std::uint32_t {
    kDRXControlStateShow = 1,
    kDRXControlStateHide = 2,
    kDRXControlStateEnable = 4,
    kDRXControlStateDisable = 8,
};

// State types: the current value has no item, two or more, exactly one, no allowed value.
enum : std::uint32_t {
    kDRXControlStateTypeItemNotFound = 0,
    kDRXControlStateTypeOverOne = 1,
    kDRXControlStateTypeOne = 2,
    kDRXControlStateTypeZero = 3,
};

class CDRXV2ControlDataIDInfo : public CDRXV2ControlInfo {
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
    static std::uint32_t getDataIDInfoControlStateType(std::uint32_t availableCount)
    {
        return availableCount >= 2 ? kDRXControlStateTypeOverOne
            : availableCount == 1  ? kDRXControlStateTypeOne
                                   : kDRXControlStateTypeZero;
    }
    // Applies the word of the type to the control: show before hide, enable before disable.
    OSStatus setControlState(std::uint32_t stateType);

    // The current value and the allowed values from the settings model; either may be left out.
    OSStatus getDataByDataIDInfo(std::int64_t* outValue, platform::Ref<CDRXV2DataRange>* outRange) const;
    OSStatus getDefaultDataByDataIDInfo(std::int64_t& outValue) const;
    // Every value the setting knows, allowed or not.
    OSStatus getAllDataRangeByDataIDInfo(platform::Ref<CDRXV2DataRange>& outRange) const;

private:
    DataID mDataID = 0;
    std::array<std::uint32_t, kStateTypeCount> mControlStates { kDRXControlStateHide,
        kDRXControlStateShow | kDRXControlStateEnable, kDRXControlStateShow | kDRXControlStateDisable,
        kDRXControlStateHide };
};
