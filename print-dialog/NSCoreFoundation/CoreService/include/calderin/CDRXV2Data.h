// One (setting code, setting value) pair. A setting value is a signed 64-bit number whose most
// negative value means no value.
#pragma once

#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <limits>
#include <string>

inline constexpr std::int64_t kDRXInvalidDataValue = std::numeric_limits<std::int64_t>::min();

class CDRXV2Data : public platform::Object {
public:
    CDRXV2Data() { initializeClass_CDRXData(); }

    void setupData(DataID dataID, std::int64_t value)
    {
        mDataID = dataID;
        mDataValue = value;
    }
    void setData(std::int64_t value) { mDataValue = value; }
    DataID getDataID() const { return mDataID; }
    std::int64_t getDataValue() const { return mDataValue; }
    std::string getDataIDString() const { return UDRXV2DataTranslation::getPPDOptionKeyFromDataID(mDataID); }
    std::string getDataValueString() const { return UDRXV2DataTranslation::getStringFromDataValue(mDataValue); }

private:
    void initializeClass_CDRXData() { setupData(0, kDRXInvalidDataValue); }

    DataID mDataID = 0;
    std::int64_t mDataValue = kDRXInvalidDataValue;
};
