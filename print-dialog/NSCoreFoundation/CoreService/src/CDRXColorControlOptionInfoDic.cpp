/*
 * Wraps one dictionary of a color-control menu tree and flattens the two levels below it into a
 * list. The flat node list pairs each grandchild with the data value of the choice above it, and
 * the titled list is built from that one. Fields are read through node accessors such as getDataID
 * and getSubItemsCount.
 */
#include <calderin/CDRXColorControlOptionInfoDic.h>

platform::Ref<CDRXColorControlOptionInfoDic> CDRXColorControlOptionInfoDic::colorControlOptionInfoDicWithNSDictionary(
    platform::Value dictionary)
{
    // Null tells the caller that the value was no dictionary; createFlatNodes turns it into
    // kDRXParamErr.
    if (!dictionary.isDictionary())
        return nullptr;
    return platform::makeRef<CDRXColorControlOptionInfoDic>(std::move(dictionary));
}

platform::Ref<CDRXColorControlOptionInfoDic> CDRXColorControlOptionInfoDic::colorControlOptionInfoDicWithCopy(
    const CDRXColorControlOptionInfoDic* node)
{
    return node ? colorControlOptionInfoDicWithNSDictionary(node->infoDictionary()) : nullptr;
}

// Answers 0 for "CCor" and 1 for "CMat"; -1 covers both another ID and a node whose ID cannot be
// read.
std::int32_t CDRXColorControlOptionInfoDic::getColorControlOptionInfoDicType() const
{
    DataID dataID = 0;
    if (getDataID(dataID) != kDRXNoErr)
        return -1;
    if (dataID == drxDataID("CCor"))
        return 0;
    if (dataID == drxDataID("CMat"))
        return 1;
    return -1;
}

// A choice of value 0 with one sub item and a choice of value 1 with two give three pairs, with
// the values 0, 1, 1 in menu order.
OSStatus CDRXColorControlOptionInfoDic::createFlatNodes(
    std::vector<std::pair<platform::Ref<CDRXColorControlOptionInfoDic>, std::int64_t>>& outNodes) const
{
    return drxStatus([&] {
        std::vector<std::pair<platform::Ref<CDRXColorControlOptionInfoDic>, std::int64_t>> nodes;
        const auto count = getSubItemsCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            platform::Value childDictionary;
            DRX_CHECK(getSubItemInfoDictionary(i, childDictionary));
            const CDRXColorControlOptionInfoDic choice(childDictionary);
            std::int64_t value = 0;
            DRX_CHECK(choice.getDataValue(value));
            const auto subCount = choice.getSubItemsCount();
            // One choice without sub items fails the whole call, not just that choice.
            DRX_REQUIRE(subCount > 0, kDRXParamErr);
            for (std::uint32_t j = 0; j < subCount; ++j) {
                platform::Value subDictionary;
                DRX_CHECK(choice.getSubItemInfoDictionary(j, subDictionary));
                auto node = colorControlOptionInfoDicWithNSDictionary(subDictionary);
                DRX_REQUIRE(node, kDRXParamErr);
                nodes.emplace_back(std::move(node), value);
            }
        }
        // Assigned last, so a failure halfway leaves the caller's list as it was.
        outNodes = std::move(nodes);
    });
}

OSStatus CDRXColorControlOptionInfoDic::createFlatItems(std::vector<std::pair<std::string, std::int64_t>>& outItems) const
{
    return drxStatus([&] {
        std::vector<std::pair<platform::Ref<CDRXColorControlOptionInfoDic>, std::int64_t>> nodes;
        DRX_CHECK(createFlatNodes(nodes));
        std::vector<std::pair<std::string, std::int64_t>> items;
        for (const auto& [node, value] : nodes) {
            std::optional<std::string> title;
            DRX_CHECK(node->getTitleString(title));
            // The title can be dereferenced because a node without one has already failed the
            // check above.
            items.emplace_back(std::move(*title), value);
        }
        outItems = std::move(items);
    });
}
