// The values a setting may take (or all it knows), as the decimal texts the driver data manager gave,
// in its order. No text: the setting can take no value now; one text: it is fixed.
#pragma once

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <optional>
#include <string>

class CDRXV2DataRange : public platform::Object {
public:
    // None when `texts` is no array.
    static platform::Ref<CDRXV2DataRange> initWithRangeArray(platform::Value texts);

    const platform::Value& getDataRange() const { return mDataRangeP; }
    std::uint32_t getAvailableRangeCount() const
    {
        return mDataRangeP.isArray() ? static_cast<std::uint32_t>(mDataRangeP.size()) : 0;
    }
    bool isDisable() const { return getAvailableRangeCount() == 0; }
    bool isCanSetOnlyOneValue() const { return getAvailableRangeCount() == 1; }
    // Exactly two values, 0 and 1.
    bool isCanSetOnOff() const { return getAvailableRangeCount() == 2 && isCanSet(0) && isCanSet(1); }
    bool isCanSet(std::int64_t value) const;
    // By text equality with the value's decimal text; -50 (index left alone) when absent.
    OSStatus getIndex(std::uint32_t& outIndex, std::int64_t value) const;
    std::optional<std::string> getStringDataOfIndex(std::uint32_t index) const;
    // The text read as a signed 64-bit number (clamped at its limits); 0 past the end.
    std::int64_t getDataOfIndex(std::uint32_t index) const;
    // The invalid value for an empty range.
    std::int64_t getMinValue() const;
    std::int64_t getMaxValue() const;
    void dumpDataRange() const { }

private:
    platform::Value mDataRangeP;
};
