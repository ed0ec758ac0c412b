// An ordered list of (setting code, value) pairs with at most one entry per code: a control's change
// going into the settings model, and every setting that change altered coming back.
#pragma once

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <optional>
#include <vector>

class CDRXV2DataArray : public platform::Object {
public:
    CDRXV2DataArray() { initializeClass_CDRXDataArray(); }
    ~CDRXV2DataArray() override { cleanUpClass_CDRXDataArray(); }

    // A code already present is replaced where it stands; a new one goes to the end.
    OSStatus addData(DataID dataID, std::int64_t value) { return add(dataID, value, false); }
    // As addData(), but a new code goes before all entries.
    OSStatus addDataToTop(DataID dataID, std::int64_t value) { return add(dataID, value, true); }
    // Adds every entry of `other` in its order; an absent or empty other changes nothing.
    OSStatus appendData(const CDRXV2DataArray* other);

    // None when the index is not below the count.
    CDRXV2Data* getData(std::uint32_t index) const;
    // False, none and index 0xFFFFFFFF when the code is absent.
    bool findData(DataID dataID, CDRXV2Data** outData, std::uint32_t* outIndex) const;
    // -50 (the value left alone) when the code is absent.
    OSStatus findDataValue(DataID dataID, std::int64_t& outValue) const;
    bool isExistData(DataID dataID) const { return findData(dataID, nullptr, nullptr); }
    void clearAllData()
    {
        if (mDataArrayP)
            mDataArrayP->clear();
    }
    std::uint32_t getDataCount() const { return mDataArrayP ? static_cast<std::uint32_t>(mDataArrayP->size()) : 0; }
    bool isEmpty() const { return getDataCount() == 0; }
    bool isValid() const { return mDataArrayP.has_value(); }
    const std::vector<platform::Ref<CDRXV2Data>>& getDataArray() const;

private:
    OSStatus add(DataID dataID, std::int64_t value, bool toTop);
    void initializeClass_CDRXDataArray() { mDataArrayP.emplace(); }
    void cleanUpClass_CDRXDataArray() { mDataArrayP.reset(); }

    std::optional<std::vector<platform::Ref<CDRXV2Data>>> mDataArrayP;
};
