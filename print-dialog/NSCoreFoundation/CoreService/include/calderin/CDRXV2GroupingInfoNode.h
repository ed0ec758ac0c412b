// What the media and purpose menu trees share: a reader over one node dictionary of the driver data
// manager's hierarchized menu info ("DataID" PPD option key, "DataValue" decimal text, "Title",
// "SubItems" array of nodes). The dictionary is held, never changed; children are wrapped on demand.
// Status operations answer 0 or -50 and write their out-argument only on success unless said otherwise.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class CDRXV2GroupingInfoNode : public platform::Object {
public:
    // AttachDetachMethod
    void attach(platform::Value dictionary) { mInfoDicP = std::move(dictionary); }
    // Hands the dictionary to the caller and holds none.
    platform::Value detach() { return std::exchange(mInfoDicP, platform::Value()); }
    OSStatus onInitialize(platform::Value dictionary)
    {
        attach(std::move(dictionary));
        return kDRXNoErr;
    }

    // DataOperationMethod
    OSStatus getDataID(DataID& outDataID) const;
    OSStatus getDataValue(std::int64_t& outValue) const;
    // Both set none when the key is missing.
    OSStatus getTitleString(std::optional<std::string>& outTitle) const;
    OSStatus getSubItemsArray(platform::Value& outArray) const;
    OSStatus getSubItemInfoDictionary(std::uint32_t index, platform::Value& outDictionary) const;
    std::uint32_t getSubItemsCount() const;

    // DataUtilityMethod
    bool isRootObject() const;
    bool isExistSubItems() const { return getSubItemsCount() > 0; }
    bool isValid() const { return mInfoDicP.isDictionary(); }
    std::uint32_t getDataCount() const;

protected:
    CDRXV2GroupingInfoNode(DataID menuDataID, platform::Value dictionary)
        : mMenuDataID(menuDataID)
        , mInfoDicP(std::move(dictionary))
    {
    }
    const platform::Value& infoDictionary() const { return mInfoDicP; }
    // Yes when the node's code and value both exist and the code is the tree's menu code.
    bool isMenuNode(bool group) const;
    // Raises -50 unless `holds`; then gives the value or the title.
    std::int64_t requireValue(bool holds) const;
    std::string requireTitle(bool holds) const;

private:
    DataID mMenuDataID;
    platform::Value mInfoDicP;
};
