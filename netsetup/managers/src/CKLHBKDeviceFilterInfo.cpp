// Device filter record.
#include <netsetup/managers/CKLHBKDeviceFilterInfo.h>

#include <netsetup/core/CKLMACAddress.h>

#include <cstring>
#include <initializer_list>

CKLHBKDeviceFilterInfo::CKLHBKDeviceFilterInfo(const char* hardwareType, const char* modelName,
                                               const char* macAddress, const char* usbProductID, bool loose)
    : m_hardwareType(hardwareType ? hardwareType : ""), m_modelName(modelName ? modelName : ""),
      m_macAddress(macAddress ? macAddress : ""), m_usbProductID(usbProductID ? usbProductID : ""), m_loose(loose)
{
}

void CKLHBKDeviceFilterInfo::Clear()
{
    m_hardwareType.Clear();
    m_modelName.Clear();
    m_macAddress.Clear();
    m_usbProductID.Clear();
    m_loose = false;
}

void CKLHBKDeviceFilterInfo::SetHardwareTypeFilter(const char* text) { m_hardwareType = text ? text : ""; }
void CKLHBKDeviceFilterInfo::SetModelnameFilter(const char* text) { m_modelName = text ? text : ""; }
void CKLHBKDeviceFilterInfo::SetUSBPIDFilter(const char* text) { m_usbProductID = text ? text : ""; }

void CKLHBKDeviceFilterInfo::SetMACAddressFilter(const char* text, bool loose)
{
    m_macAddress = text ? text : "";
    m_loose = loose;
}

bool CKLHBKDeviceFilterInfo::IsEnableFilterInfo() const
{
    return IsEnableHardwareTypeFiltering() || IsEnableModelnameFiltering() || IsEnableMACAddressFiltering();
}

uint32_t CKLHBKDeviceFilterInfo::GetHardwareTypeFilterUInt32() const
{
    unsigned int value = 0;
    return m_hardwareType.HexStringToUInt32(value) ? value : 0;
}

bool CKLHBKDeviceFilterInfo::IsSameMACAddress(const CKLString& deviceAddress) const
{
    if (!m_loose)
        return m_macAddress.CompareNoCase(deviceAddress) == 0;
    unsigned char mine[6];
    unsigned char theirs[6];
    std::memcpy(mine, CKLMACAddress(m_macAddress).GetAddressBytes(), 6);
    std::memcpy(theirs, CKLMACAddress(deviceAddress).GetAddressBytes(), 6);
    for (unsigned char* bytes : {mine, theirs}) {
        bytes[0] |= 0x02;
        bytes[4] |= 0x80;
    }
    return std::memcmp(mine, theirs, 6) == 0;
}
