/*
 * Reads the fields of one node in a grouping tree from its dictionary: ID, value, title and sub
 * items. The status getters report a missing or wrongly typed field as an error, and the counts
 * answer 0 instead. isMenuNode combines ID and value to tell menu roots from groups, and the
 * require helpers turn such a test into a precondition.
 */
#include <calderin/CDRXV2GroupingInfoNode.h>

namespace {

// Fails by exception on a missing key, so call it only inside drxStatus.
platform::Value required(const platform::Value& dictionary, const char* key)
{
    DRX_REQUIRE(dictionary.isDictionary(), kDRXParamErr);
    auto value = dictionary.get(key);
    DRX_REQUIRE(!value.isNull(), kDRXParamErr);
    return value;
}

} // namespace

OSStatus CDRXV2GroupingInfoNode::getDataID(DataID& outDataID) const
{
    return drxStatus([&] {
        auto key = required(mInfoDicP, "DataID");
        DRX_REQUIRE(key.isString(), kDRXParamErr);
        outDataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key.asString());
    });
}

OSStatus CDRXV2GroupingInfoNode::getDataValue(std::int64_t& outValue) const
{
    return drxStatus([&] {
        auto value = required(mInfoDicP, "DataValue");
        // Values are stored as strings; a number under this key is refused, and outValue keeps its
        // content.
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        outValue = UDRXV2DataTranslation::getDataValueFromString(value.asString());
    });
}

OSStatus CDRXV2GroupingInfoNode::getTitleString(std::optional<std::string>& outTitle) const
{
    auto title = mInfoDicP.isDictionary() ? mInfoDicP.get("Title") : platform::Value();
    if (!title.isString()) {
        // Unlike the ID and value getters, this one clears its output on failure, so an old title
        // cannot be mistaken for this node's.
        outTitle.reset();
        return kDRXParamErr;
    }
    outTitle = title.asString();
    return kDRXNoErr;
}

OSStatus CDRXV2GroupingInfoNode::getSubItemsArray(platform::Value& outArray) const
{
    auto items = mInfoDicP.isDictionary() ? mInfoDicP.get("SubItems") : platform::Value();
    if (!items.isArray()) {
        outArray = platform::Value();
        return kDRXParamErr;
    }
    outArray = items;
    return kDRXNoErr;
}

OSStatus CDRXV2GroupingInfoNode::getSubItemInfoDictionary(std::uint32_t index, platform::Value& outDictionary) const
{
    return drxStatus([&] {
        auto items = required(mInfoDicP, "SubItems");
        // The index is checked before the access; an index equal to the size already fails.
        DRX_REQUIRE(items.isArray() && index < items.size(), kDRXParamErr);
        auto child = items.at(index);
        DRX_REQUIRE(child.isDictionary(), kDRXParamErr);
        outDictionary = child;
    });
}

std::uint32_t CDRXV2GroupingInfoNode::getSubItemsCount() const
{
    auto items = mInfoDicP.isDictionary() ? mInfoDicP.get("SubItems") : platform::Value();
    // A leaf without "SubItems" counts 0, so loops over the children simply do not run.
    return items.isArray() ? static_cast<std::uint32_t>(items.size()) : 0;
}

// Counts the keys of this node's own dictionary, not its children.
std::uint32_t CDRXV2GroupingInfoNode::getDataCount() const
{
    return mInfoDicP.isDictionary() ? static_cast<std::uint32_t>(mInfoDicP.size()) : 0;
}

bool CDRXV2GroupingInfoNode::isMenuNode(bool group) const
{
    DataID dataID = 0;
    std::int64_t value = 0;
    if (getDataID(dataID) != kDRXNoErr || getDataValue(value) != kDRXNoErr)
        return false;
    // With the menu's ID, value 0 marks the root and a nonzero value a group: value 3 is true for
    // group and false for root.
    return dataID == mMenuDataID && (value != 0) == group;
}

bool CDRXV2GroupingInfoNode::isRootObject() const { return isMenuNode(false); }

// The caller passes the result of its node test as holds; false raises the parameter error before
// the value is read.
std::int64_t CDRXV2GroupingInfoNode::requireValue(bool holds) const
{
    DRX_REQUIRE(holds, kDRXParamErr);
    std::int64_t value = 0;
    DRX_CHECK(getDataValue(value));
    return value;
}

std::string CDRXV2GroupingInfoNode::requireTitle(bool holds) const
{
    DRX_REQUIRE(holds, kDRXParamErr);
    std::optional<std::string> title;
    DRX_CHECK(getTitleString(title));
    // getTitleString succeeds only with a title set, so the dereference is valid.
    return *title;
}
