// (Setting code, value) pairs, such as those a click changed.
#pragma once

#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <utility>
#include <vector>

class CDRXV2DataArray : public platform::Object {
public:
    void addData(DataID dataID, std::int64_t value) { mData.emplace_back(dataID, value); }
    const std::vector<std::pair<DataID, std::int64_t>>& getData() const { return mData; }

private:
    std::vector<std::pair<DataID, std::int64_t>> mData;
};
