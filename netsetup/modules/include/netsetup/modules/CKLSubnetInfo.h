// One local IPv4 subnet, an address and a mask as texts, and its directed-broadcast address.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLSubnetInfo {
public:
    CKLSubnetInfo(const char* address = nullptr, const char* mask = nullptr);
    CKLSubnetInfo(const CKLSubnetInfo& other) = default;
    virtual ~CKLSubnetInfo();
    virtual CKLSubnetInfo& operator=(const CKLSubnetInfo& other)
    {
        m_address = other.m_address;
        m_mask = other.m_mask;
        return *this;
    }

    virtual const CKLString& GetIPAddressString() const { return m_address; }
    virtual void SetIPAddressString(const char* text) { m_address = text ? text : ""; }
    virtual const CKLString& GetSubnetMaskString() const { return m_mask; }
    virtual void SetSubnetMaskString(const char* text) { m_mask = text ? text : ""; }
    // Address OR NOT mask, as dotted text. An empty text reads as 0.0.0.0; a host name that does
    // not resolve raises EKLInvalidParamException instead of standing for 255.255.255.255.
    CKLString GetSubnetBroadcastString() const;

private:
    CKLString m_address;
    CKLString m_mask;
};
