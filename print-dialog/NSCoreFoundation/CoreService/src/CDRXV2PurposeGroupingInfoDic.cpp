#include <calderin/CDRXV2PurposeGroupingInfoDic.h>

platform::Ref<CDRXV2PurposeGroupingInfoDic> CDRXV2PurposeGroupingInfoDic::purposeGroupingInfoDicWithNSDictionary(
    platform::Value dictionary)
{
    if (!dictionary.isDictionary())
        return nullptr;
    return platform::makeRef<CDRXV2PurposeGroupingInfoDic>(std::move(dictionary));
}

platform::Ref<CDRXV2PurposeGroupingInfoDic> CDRXV2PurposeGroupingInfoDic::purposeGroupingInfoDicWithCopy(
    const CDRXV2PurposeGroupingInfoDic* node)
{
    return node ? purposeGroupingInfoDicWithNSDictionary(node->infoDictionary()) : nullptr;
}

bool CDRXV2PurposeGroupingInfoDic::isPurpose() const
{
    DataID dataID = 0;
    return getDataID(dataID) == kDRXNoErr && dataID == drxDataID("Manu");
}

OSStatus CDRXV2PurposeGroupingInfoDic::getPurposeID(std::int64_t& outValue) const
{
    return drxStatus([&] { outValue = requireValue(isPurpose()); });
}

OSStatus CDRXV2PurposeGroupingInfoDic::getPurposeGroupID(std::int64_t& outValue) const
{
    return drxStatus([&] { outValue = requireValue(isPurposeGroup()); });
}

OSStatus CDRXV2PurposeGroupingInfoDic::getPurposeNameString(std::string& outName) const
{
    return drxStatus([&] { outName = requireTitle(isPurpose()); });
}

OSStatus CDRXV2PurposeGroupingInfoDic::getPurposeGroupNameString(std::string& outName) const
{
    return drxStatus([&] { outName = requireTitle(isPurposeGroup()); });
}

std::int32_t CDRXV2PurposeGroupingInfoDic::getPurposeGroupingInfoDicType() const
{
    if (isPurpose())
        return 2;
    if (isPurposeGroup())
        return 1;
    if (isRootObject())
        return 0;
    return -1;
}
