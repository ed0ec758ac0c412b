// The allowed values of one setting.
#pragma once

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstddef>

class CDRXV2DataRange : public platform::Object {
public:
    explicit CDRXV2DataRange(platform::Value values)
        : mValues(std::move(values))
    {
    }
    std::size_t getAvailableRangeCount() const { return mValues.isArray() ? mValues.size() : 0; }
    const platform::Value& getValues() const { return mValues; }

private:
    platform::Value mValues;
};
