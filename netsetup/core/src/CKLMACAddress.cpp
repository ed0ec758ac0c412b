// MAC address.
#include <netsetup/core/CKLMACAddress.h>

#include <cstring>

CKLMACAddress::CKLMACAddress() : m_bytes{} {}
CKLMACAddress::CKLMACAddress(const char* text) : m_bytes{} { SetAddress(text); }
CKLMACAddress::CKLMACAddress(const unsigned char* bytes) : m_bytes{} { SetAddress(bytes); }
CKLMACAddress::CKLMACAddress(const CKLMACAddress& other) : m_bytes{} { operator=(other); }
CKLMACAddress::~CKLMACAddress() = default;

CKLMACAddress& CKLMACAddress::operator=(const CKLMACAddress& other)
{
    std::memcpy(m_bytes, other.m_bytes, 6);
    return *this;
}

void CKLMACAddress::Clear()
{
    std::memset(m_bytes, 0, 6);
}

bool CKLMACAddress::IsEmpty() const
{
    for (unsigned char b : m_bytes)
        if (b)
            return false;
    return true;
}

void CKLMACAddress::SetAddress(const char* text)
{
    CKLString digits(text);
    digits.Replace(":", "");
    digits.Replace("-", "");
    Clear();
    digits.HexStringToByteArray(m_bytes, 6);
}

void CKLMACAddress::SetAddress(const unsigned char* bytes)
{
    if (bytes)
        std::memcpy(m_bytes, bytes, 6);
}

CKLString CKLMACAddress::GetAddressString(const char* separator, bool upper) const
{
    CKLString result;
    for (int k = 0; k < 6; ++k) {
        if (k > 0 && separator)
            result += separator;
        CKLString pair;
        pair.ByteToHexString(m_bytes[k], upper);
        result += pair;
    }
    return result;
}

const unsigned char* CKLMACAddress::GetAddressBytes() const
{
    return m_bytes;
}
