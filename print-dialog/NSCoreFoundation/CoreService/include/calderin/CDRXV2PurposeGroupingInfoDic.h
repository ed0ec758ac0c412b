// A node of the print-purpose menu tree: the root (CumManMu, value 0), a purpose group (CumManMu, the
// group ID) or a purpose (Manu, the purpose ID).
#pragma once

#include <calderin/CDRXV2GroupingInfoNode.h>

class CDRXV2PurposeGroupingInfoDic : public CDRXV2GroupingInfoNode {
public:
    explicit CDRXV2PurposeGroupingInfoDic(platform::Value dictionary = platform::Value())
        : CDRXV2GroupingInfoNode(drxDataID("CumManMu"), std::move(dictionary))
    {
    }

    // FactoryMethod: none for anything but a dictionary; the copy shares the dictionary.
    static platform::Ref<CDRXV2PurposeGroupingInfoDic> purposeGroupingInfoDicWithNSDictionary(platform::Value dictionary);
    static platform::Ref<CDRXV2PurposeGroupingInfoDic> purposeGroupingInfoDicWithCopy(
        const CDRXV2PurposeGroupingInfoDic* node);

    OSStatus getPurposeID(std::int64_t& outValue) const;
    OSStatus getPurposeGroupID(std::int64_t& outValue) const;
    OSStatus getPurposeNameString(std::string& outName) const;
    OSStatus getPurposeGroupNameString(std::string& outName) const;
    // 0 root, 1 purpose group, 2 purpose, -1 none of these.
    std::int32_t getPurposeGroupingInfoDicType() const;

    bool isPurpose() const;
    bool isPurposeGroup() const { return isMenuNode(true); }

    const platform::Value& getPurposeGroupingInfoDictionary() const { return infoDictionary(); }
};
