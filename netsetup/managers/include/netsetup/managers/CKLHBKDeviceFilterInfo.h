// Which discovered devices the setup may show or accept: by hardware type, model name, MAC
// address and USB product ID. A plain value record.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLHBKDeviceFilterInfo {
public:
    // Null texts give empty fields.
    CKLHBKDeviceFilterInfo(const char* hardwareType = nullptr, const char* modelName = nullptr,
                           const char* macAddress = nullptr, const char* usbProductID = nullptr, bool loose = false);
    CKLHBKDeviceFilterInfo(const CKLHBKDeviceFilterInfo& other) = default;
    CKLHBKDeviceFilterInfo& operator=(const CKLHBKDeviceFilterInfo& other) = default;

    void Clear();
    void SetHardwareTypeFilter(const char* text);
    void SetModelnameFilter(const char* text);
    void SetUSBPIDFilter(const char* text);
    void SetMACAddressFilter(const char* text, bool loose);

    // Hardware type, model name or MAC address set; the product ID does not count.
    bool IsEnableFilterInfo() const;
    bool IsEnableHardwareTypeFiltering() const { return m_hardwareType.GetLength() > 0; }
    bool IsEnableModelnameFiltering() const { return m_modelName.GetLength() > 0; }
    bool IsEnableMACAddressFiltering() const { return m_macAddress.GetLength() > 0; }

    const CKLString& GetHardwareTypeFilter() const { return m_hardwareType; }
    const CKLString& GetModelnameFilter() const { return m_modelName; }
    const CKLString& GetMACAddressFilter() const { return m_macAddress; }
    const CKLString& GetUSBPIDFilter() const { return m_usbProductID; }
    bool IsLooseMACAddressCompare() const { return m_loose; }
    // The hardware type as hexadecimal; 0 when it does not parse.
    uint32_t GetHardwareTypeFilterUInt32() const;
    // Case-insensitive text comparison, or, loosely, the six bytes with the locally-administered
    // bit of byte 0 and bit 0x80 of byte 4 set in both.
    bool IsSameMACAddress(const CKLString& deviceAddress) const;

private:
    CKLString m_hardwareType;
    CKLString m_modelName;
    CKLString m_macAddress;
    CKLString m_usbProductID;
    bool m_loose;
};
