/*
 * Wraps the dictionary of one node in a tree of media and tells from its setting what the node
 * stands for. The type questions come first: the getters for IDs and names pass their answer to
 * requireValue or requireTitle. The root can also be searched for its user defined child.
 */
#include <calderin/CDRXV2MediaGroupingInfoDic.h>

platform::Ref<CDRXV2MediaGroupingInfoDic> CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithNSDictionary(
    platform::Value dictionary)
{
    if (!dictionary.isDictionary())
        return nullptr;
    return platform::makeRef<CDRXV2MediaGroupingInfoDic>(std::move(dictionary));
}

platform::Ref<CDRXV2MediaGroupingInfoDic> CDRXV2MediaGroupingInfoDic::mediaGroupingInfoDicWithCopy(
    const CDRXV2MediaGroupingInfoDic* node)
{
    return node ? mediaGroupingInfoDicWithNSDictionary(node->infoDictionary()) : nullptr;
}

// Both settings count, so a node of MdGropID is a media node here.
bool CDRXV2MediaGroupingInfoDic::isMedia() const
{
    DataID dataID = 0;
    return getDataID(dataID) == kDRXNoErr && (dataID == drxDataID("Medi") || dataID == drxDataID("MdGropID"));
}

// The value must be readable, though it is not compared.
bool CDRXV2MediaGroupingInfoDic::isMediaAuto() const
{
    DataID dataID = 0;
    std::int64_t value = 0;
    return getDataID(dataID) == kDRXNoErr && getDataValue(value) == kDRXNoErr && dataID == drxDataID("IsMedAut");
}

OSStatus CDRXV2MediaGroupingInfoDic::getMediaID(std::int64_t& outValue) const
{
    return drxStatus([&] { outValue = requireValue(isMedia()); });
}

OSStatus CDRXV2MediaGroupingInfoDic::getMediaGroupID(std::int64_t& outValue) const
{
    return drxStatus([&] { outValue = requireValue(isMediaGroup()); });
}

OSStatus CDRXV2MediaGroupingInfoDic::getMediaNameString(std::string& outName) const
{
    return drxStatus([&] { outName = requireTitle(isMedia()); });
}

OSStatus CDRXV2MediaGroupingInfoDic::getMediaGroupNameString(std::string& outName) const
{
    return drxStatus([&] { outName = requireTitle(isMediaGroup()); });
}

// The order decides when several questions hold: a node of MdGropID gives 2 even if isMediaGroup
// would agree as well. No match gives -1.
std::int32_t CDRXV2MediaGroupingInfoDic::getMediaGroupingInfoDicType() const
{
    if (isMedia())
        return 2;
    if (isMediaGroup())
        return 1;
    if (isRootObject())
        return 0;
    if (isMediaAuto())
        return 3;
    return -1;
}

// A null result with kDRXNoErr means that the node is no root or has no such child. The first
// match wins. A child without a readable value ends the search with an error, even if a match
// would follow.
OSStatus CDRXV2MediaGroupingInfoDic::getUserDefinedItemInfoDictionary(platform::Value& outDictionary) const
{
    return drxStatus([&] {
        outDictionary = platform::Value();
        if (!isRootObject())
            return;
        for (std::uint32_t index = 0; index < getSubItemsCount(); ++index) {
            platform::Value child;
            DRX_CHECK(getSubItemInfoDictionary(index, child));
            std::int64_t value = 0;
            DRX_CHECK(CDRXV2MediaGroupingInfoDic(child).getDataValue(value));
            if (value == kUserDefinedMediaValue) {
                outDictionary = child;
                return;
            }
        }
    });
}
