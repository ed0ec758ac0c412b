// A local subnet and its broadcast address.
#include <netsetup/modules/CKLSubnetInfo.h>

#include <netsetup/core/EKLException.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netdb.h>

namespace {

uint32_t addressBits(const CKLString& text)
{
    if (text.GetLength() == 0)
        return 0;
    in_addr literal{};
    if (::inet_pton(AF_INET, text, &literal) == 1)
        return ntohl(literal.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text, nullptr, &hints, &found) != 0 || !found) {
        if (found)
            ::freeaddrinfo(found);
        KL_THROW(EKLInvalidParamException, "KLCMApi", "KLSubnetInfo");
    }
    uint32_t bits = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return bits;
}

} // namespace

CKLSubnetInfo::CKLSubnetInfo(const char* address, const char* mask)
    : m_address(address ? address : "", KL_CHARSET_UTF8), m_mask(mask ? mask : "", KL_CHARSET_UTF8)
{
}

CKLSubnetInfo::~CKLSubnetInfo() = default;

CKLString CKLSubnetInfo::GetSubnetBroadcastString() const
{
    uint32_t bits = addressBits(m_address) | ~addressBits(m_mask);
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bits >> 24, (bits >> 16) & 0xFF, (bits >> 8) & 0xFF, bits & 0xFF);
    return CKLString(text);
}
