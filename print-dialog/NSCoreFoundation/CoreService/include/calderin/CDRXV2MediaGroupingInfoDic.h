// A node of the media menu tree: the root (CumMedMu, value 0), a media group (CumMedMu, the group ID),
// a media (Medi or MdGropID, the media ID) or the automatic media (IsMedAut). The user-defined entry is
// the root's child with value 10000.
#pragma once

#include <calderin/CDRXV2GroupingInfoNode.h>

class CDRXV2MediaGroupingInfoDic : public CDRXV2GroupingInfoNode {
public:
    static constexpr std::int64_t kUserDefinedMediaValue = 10000;

    explicit CDRXV2MediaGroupingInfoDic(platform::Value dictionary = platform::Value())
        : CDRXV2GroupingInfoNode(drxDataID("CumMedMu"), std::move(dictionary))
    {
    }

    // FactoryMethod: none for anything but a dictionary; the copy shares the dictionary.
    static platform::Ref<CDRXV2MediaGroupingInfoDic> mediaGroupingInfoDicWithNSDictionary(platform::Value dictionary);
    static platform::Ref<CDRXV2MediaGroupingInfoDic> mediaGroupingInfoDicWithCopy(const CDRXV2MediaGroupingInfoDic* node);

    OSStatus getMediaID(std::int64_t& outValue) const;
    OSStatus getMediaGroupID(std::int64_t& outValue) const;
    OSStatus getMediaNameString(std::string& outName) const;
    OSStatus getMediaGroupNameString(std::string& outName) const;
    // 0 root, 1 media group, 2 media, 3 automatic media, -1 none of these.
    std::int32_t getMediaGroupingInfoDicType() const;
    // On the root: the first child with value 10000; none (status 0) on another node or without one.
    OSStatus getUserDefinedItemInfoDictionary(platform::Value& outDictionary) const;

    bool isMedia() const;
    bool isMediaGroup() const { return isMenuNode(true); }
    bool isMediaAuto() const;

    const platform::Value& getMediaGroupingInfoDictionary() const { return infoDictionary(); }
};
