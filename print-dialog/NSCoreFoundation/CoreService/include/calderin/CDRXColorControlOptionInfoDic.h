// A node of the colour-control option tree (CumColMu): a titled choice naming a setting and a value, an
// intent node ("CCor") or a colour-matching node ("CMat"), with its sub-choices.
#pragma once

#include <calderin/CDRXV2GroupingInfoNode.h>

#include <string>
#include <utility>
#include <vector>

class CDRXColorControlOptionInfoDic : public CDRXV2GroupingInfoNode {
public:
    explicit CDRXColorControlOptionInfoDic(platform::Value dictionary = platform::Value())
        : CDRXV2GroupingInfoNode(drxDataID("CumColMu"), std::move(dictionary))
    {
    }
    // FactoryMethod: none for anything but a dictionary; the copy shares the dictionary.
    static platform::Ref<CDRXColorControlOptionInfoDic> colorControlOptionInfoDicWithNSDictionary(platform::Value dictionary);
    static platform::Ref<CDRXColorControlOptionInfoDic> colorControlOptionInfoDicWithCopy(
        const CDRXColorControlOptionInfoDic* node);

    // 0 an intent node, 1 a colour-matching node, -1 any other or one whose code cannot be read.
    std::int32_t getColorControlOptionInfoDicType() const;
    bool isIntent() const { return getColorControlOptionInfoDicType() == 0; }
    bool isColorManage() const { return getColorControlOptionInfoDicType() == 1; }
    const platform::Value& getColorControlOptionInfoDictionary() const { return infoDictionary(); }

    // The flat list of the tree under this root: one (title, tag) per top-level choice, titled by its only
    // sub-choice and tagged with the choice's value. A choice of several sub-choices gives one entry per
    // sub-choice, each tagged with the choice's value, so no entry is repeated or lost; a choice without
    // sub-choices, or a node without title or value, fails with -50 and gives no list.
    OSStatus createFlatItems(std::vector<std::pair<std::string, std::int64_t>>& outItems) const;
    // The same list as the sub-choices' nodes with the tags.
    OSStatus createFlatNodes(
        std::vector<std::pair<platform::Ref<CDRXColorControlOptionInfoDic>, std::int64_t>>& outNodes) const;
};
