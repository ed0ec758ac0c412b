// IPv4 socket addresses.
#include <netsetup/core/CKLSocketAddress.h>

#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/OSVersion.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

CKLSocketAddress::CKLSocketAddress()
    : m_type(KL_ADDRESS_TYPE_IPV4), m_address("0.0.0.0"), m_port(0), m_protocol(KL_PROTOCOL_UDP), m_cacheValid(false),
      m_sockaddr()
{
}

CKLSocketAddress::CKLSocketAddress(_KL_PROTOCOLS protocol, const char* address, int port) : CKLSocketAddress()
{
    SetAddressInfo(protocol, address, port);
}

CKLSocketAddress::CKLSocketAddress(const CKLSocketAddress& other) : CKLSocketAddress()
{
    operator=(other);
}

CKLSocketAddress::~CKLSocketAddress() = default;

CKLSocketAddress& CKLSocketAddress::operator=(const CKLSocketAddress& other)
{
    m_type = other.m_type;
    m_address = other.m_address;
    m_port = other.m_port;
    m_protocol = other.m_protocol;
    m_cacheValid = other.m_cacheValid;
    m_sockaddr = other.m_sockaddr;
    return *this;
}

void CKLSocketAddress::SetAddressInfo(_KL_PROTOCOLS protocol, const char* address, int port)
{
    SetAddressInfo(KL_ADDRESS_TYPE_AUTO, protocol, address, port);
}

void CKLSocketAddress::SetAddressInfo(_KL_ADDRESS_TYPE type, _KL_PROTOCOLS protocol, const char* address, int port)
{
    if (type == KL_ADDRESS_TYPE_AUTO)
        type = protocol == KL_PROTOCOL_IPX ? KL_ADDRESS_TYPE_IPX : KL_ADDRESS_TYPE_IPV4;
    SetAddressType(type);
    SetProtocol(protocol);
    SetPort(port);
    SetAddress(address);
}

_KL_ADDRESS_TYPE CKLSocketAddress::GetAddressType() const { return m_type; }
void CKLSocketAddress::SetAddressType(_KL_ADDRESS_TYPE type) { m_type = type; m_cacheValid = false; }
_KL_PROTOCOLS CKLSocketAddress::GetProtocol() const { return m_protocol; }
void CKLSocketAddress::SetProtocol(_KL_PROTOCOLS protocol) { m_protocol = protocol; m_cacheValid = false; }
const CKLString& CKLSocketAddress::GetAddress() const { return m_address; }
int CKLSocketAddress::GetPort() const { return m_port; }
void CKLSocketAddress::SetPort(int port) { m_port = port; m_cacheValid = false; }
int CKLSocketAddress::GetSockaddrLength() const { return static_cast<int>(sizeof(sockaddr_in)); }

void CKLSocketAddress::SetAddress(const char* address)
{
    m_address = address;
    if (m_address.GetLength() == 0 && m_type == KL_ADDRESS_TYPE_IPV4)
        m_address = "0.0.0.0";
    m_cacheValid = false;
}

void CKLSocketAddress::getSockaddr(sockaddr_in* destination, const CKLSocketAddress& address)
{
    std::memset(destination, 0, sizeof *destination);
    if (address.m_protocol != KL_PROTOCOL_UDP && address.m_protocol != KL_PROTOCOL_TCP)
        return;
    destination->sin_family = AF_INET;
    destination->sin_port = htons(static_cast<uint16_t>(address.m_port & 0xFFFF));
    const char* text = address.m_address;
    if (address.m_address.GetLength() == 0) {
        destination->sin_addr.s_addr = htonl(INADDR_ANY);
        return;
    }
    if (inet_pton(AF_INET, text, &destination->sin_addr) == 1)
        return;
    // A name that does not resolve gives no address at all: it must never stand for 255.255.255.255,
    // or a request meant for one printer would go out as a broadcast.
    destination->sin_family = AF_UNSPEC;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(text, nullptr, &hints, &found) == 0 && found) {
        for (addrinfo* entry = found; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                destination->sin_family = AF_INET;
                destination->sin_addr = reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr;
                break;
            }
        }
    }
    if (found)
        freeaddrinfo(found);
}

void CKLSocketAddress::refresh()
{
    if (m_cacheValid)
        return;
    getSockaddr(&m_sockaddr, *this);
    m_cacheValid = true;
}

const sockaddr* CKLSocketAddress::GetSockaddr()
{
    refresh();
    return reinterpret_cast<const sockaddr*>(&m_sockaddr);
}

void CKLSocketAddress::SetSockaddr(const sockaddr* address)
{
    m_cacheValid = false;
    if (!address)
        return;
    std::memcpy(&m_sockaddr, address, sizeof m_sockaddr);
    if (address->sa_family == AF_INET) {
        if (m_protocol == KL_PROTOCOL_UDP || m_protocol == KL_PROTOCOL_TCP)
            m_port = ntohs(m_sockaddr.sin_port);
        setIPv4Address(reinterpret_cast<const unsigned char*>(&m_sockaddr.sin_addr));
        m_cacheValid = true;
    }
}

const unsigned char* CKLSocketAddress::getIPAddress() const
{
    if (m_type == KL_ADDRESS_TYPE_IPX)
        return nullptr;
    return reinterpret_cast<const unsigned char*>(&m_sockaddr.sin_addr);
}

const unsigned char* CKLSocketAddress::GetIPAddress()
{
    refresh();
    return getIPAddress();
}

int CKLSocketAddress::GetIPAddressSize()
{
    refresh();
    return m_type == KL_ADDRESS_TYPE_IPX ? 0 : 4;
}

void CKLSocketAddress::setIPv4Address(const unsigned char* bytes)
{
    if (!bytes) {
        m_address = "0.0.0.0";
        return;
    }
    m_type = KL_ADDRESS_TYPE_IPV4;
    char text[16];
    CKLStdCLib::Sprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    m_address = text;
}

void CKLSocketAddress::SetIPv4Address(const unsigned char* bytes)
{
    setIPv4Address(bytes);
    m_cacheValid = false;
}

void CKLSocketAddress::applyMask(const CKLSocketAddress& maskAddress, bool broadcast)
{
    CKLSocketAddress mask(maskAddress);
    int size = GetIPAddressSize();
    int maskSize = mask.GetIPAddressSize();
    int n = size < maskSize ? size : maskSize;
    if (n > 4)
        n = 4;
    unsigned char bytes[4];
    const unsigned char* mine = GetIPAddress();
    const unsigned char* maskBytes = mask.GetIPAddress();
    if (!mine)
        return;
    std::memcpy(bytes, mine, 4);
    for (int k = 0; k < n; ++k)
        bytes[k] = broadcast ? static_cast<unsigned char>(bytes[k] | ~maskBytes[k])
                             : static_cast<unsigned char>(bytes[k] & maskBytes[k]);
    std::memcpy(&m_sockaddr.sin_addr, bytes, 4);
    setIPv4Address(bytes);
}

void CKLSocketAddress::ConvertSubnetBroadcast(const char* mask)
{
    CKLSocketAddress maskAddress;
    maskAddress.SetAddress(mask);
    applyMask(maskAddress, true);
}

void CKLSocketAddress::ConvertSubnetBroadcast(const CKLSocketAddress& mask)
{
    applyMask(mask, true);
}

void CKLSocketAddress::ConvertNetworkAddress(const char* mask)
{
    CKLSocketAddress maskAddress;
    maskAddress.SetAddress(mask);
    applyMask(maskAddress, false);
}

void CKLSocketAddress::ConvertNetworkAddress(const CKLSocketAddress& mask)
{
    applyMask(mask, false);
}

bool CKLSocketAddress::Equals(const CKLSocketAddress& other) const
{
    if (m_protocol != other.m_protocol || m_port != other.m_port)
        return false;
    sockaddr_in a;
    sockaddr_in b;
    getSockaddr(&a, *this);
    getSockaddr(&b, other);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int CKLSocketAddress::Compare(const CKLSocketAddress& other) const
{
    CKLSocketAddress a(*this);
    CKLSocketAddress b(other);
    int sizeA = a.GetIPAddressSize();
    int sizeB = b.GetIPAddressSize();
    if (sizeA != sizeB)
        return sizeA - sizeB;
    if (sizeA == 0)
        return 0;
    return std::memcmp(a.GetIPAddress(), b.GetIPAddress(), 4);
}

bool CKLSocketAddress::IsEnableIPv4AddressString(const char* text)
{
    if (!text)
        return false;
    size_t length = std::strlen(text);
    if (length < 7 || length > 15)
        return false;
    size_t i = 0;
    int dots = 0;
    for (int part = 0; part < 4; ++part) {
        if (i >= length || text[i] < '0' || text[i] > '9')
            return false;
        int value = 0;
        int digits = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            if (++digits > 3)
                return false;
            ++i;
        }
        if (value > 255)
            return false;
        if (part < 3) {
            if (i >= length || text[i] != '.')
                return false;
            ++dots;
            ++i;
        }
    }
    return dots == 3 && i == length;
}

std::vector<_KL_IPV4_INTERFACE> CKLSocketAddress::GetIPv4Interfaces()
{
    std::vector<_KL_IPV4_INTERFACE> found;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return found;
    try {
        for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            _KL_IPV4_INTERFACE one;
            one.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
            if (entry->ifa_netmask) {
                one.netmask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr;
                one.hasNetmask = true;
            }
            one.up = (entry->ifa_flags & IFF_UP) != 0;
            one.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
            found.push_back(one);
        }
    } catch (...) {
        freeifaddrs(interfaces);
        throw;
    }
    freeifaddrs(interfaces);
    return found;
}

void CKLSocketAddress::GetAddressList(std::list<CKLSocketAddress>& list)
{
    int appended = 0;
    for (const _KL_IPV4_INTERFACE& entry : GetIPv4Interfaces()) {
        CKLSocketAddress address;
        address.SetIPv4Address(reinterpret_cast<const unsigned char*>(&entry.address));
        if (address.GetAddress() == "127.0.0.1")
            continue;
        bool known = false;
        for (const CKLSocketAddress& held : list)
            known = known || held.Equals(address);
        if (known)
            continue;
        list.push_back(address);
        ++appended;
    }
    int version = OSVersion();
    if ((version >= 100500 && appended == 0) || (version < 100500 && appended > 0))
        list.push_back(CKLSocketAddress());
}

bool operator<(const CKLSocketAddress& a, const CKLSocketAddress& b) { return a.Compare(b) < 0; }
bool operator<=(const CKLSocketAddress& a, const CKLSocketAddress& b) { return a.Compare(b) <= 0; }
bool operator>(const CKLSocketAddress& a, const CKLSocketAddress& b) { return a.Compare(b) > 0; }
bool operator>=(const CKLSocketAddress& a, const CKLSocketAddress& b) { return a.Compare(b) >= 0; }
