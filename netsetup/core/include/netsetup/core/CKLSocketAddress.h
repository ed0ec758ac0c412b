// The engine's address value: a protocol, an address text and a port, with the IPv4 socket
// address built from them on demand and the subnet arithmetic the engine needs.
#pragma once

#include <netsetup/core/CKLString.h>

#include <list>
#include <vector>
#include <netinet/in.h>

enum _KL_PROTOCOLS : int32_t {
    KL_PROTOCOL_UDP = 0,
    KL_PROTOCOL_TCP = 1,
    KL_PROTOCOL_IPX = 2,
};

enum _KL_ADDRESS_TYPE : int32_t {
    KL_ADDRESS_TYPE_AUTO = 0,
    KL_ADDRESS_TYPE_IPV4 = 1,
    KL_ADDRESS_TYPE_IPX = 3,
};

// One IPv4 address of one of the computer's interfaces, as the system lists it.
struct _KL_IPV4_INTERFACE {
    in_addr address{};
    in_addr netmask{};
    bool hasNetmask = false;
    bool up = false;
    bool loopback = false;
};

class CKLSocketAddress {
public:
    CKLSocketAddress();
    CKLSocketAddress(_KL_PROTOCOLS protocol, const char* address, int port);
    CKLSocketAddress(const CKLSocketAddress& other);
    virtual ~CKLSocketAddress();

    virtual CKLSocketAddress& operator=(const CKLSocketAddress& other);
    virtual void SetAddressInfo(_KL_PROTOCOLS protocol, const char* address, int port);
    virtual void SetAddressInfo(_KL_ADDRESS_TYPE type, _KL_PROTOCOLS protocol, const char* address, int port);
    virtual _KL_ADDRESS_TYPE GetAddressType() const;
    virtual void SetAddressType(_KL_ADDRESS_TYPE type);
    virtual _KL_PROTOCOLS GetProtocol() const;
    virtual void SetProtocol(_KL_PROTOCOLS protocol);
    virtual const CKLString& GetAddress() const;
    // An empty text becomes "0.0.0.0" for an IPv4 address.
    virtual void SetAddress(const char* address);
    virtual int GetPort() const;
    virtual void SetPort(int port);
    virtual const sockaddr* GetSockaddr();
    virtual void SetSockaddr(const sockaddr* address);
    virtual int GetSockaddrLength() const;
    virtual const unsigned char* GetIPAddress();
    virtual int GetIPAddressSize();
    virtual void SetIPv4Address(const unsigned char* bytes);
    virtual void ConvertSubnetBroadcast(const char* mask);
    virtual void ConvertSubnetBroadcast(const CKLSocketAddress& mask);
    virtual void ConvertNetworkAddress(const char* mask);
    virtual void ConvertNetworkAddress(const CKLSocketAddress& mask);
    // Same protocol, port and freshly built socket address.
    virtual bool Equals(const CKLSocketAddress& other) const;
    // Orders by address size, then numeric IPv4 value; port and protocol take no part.
    virtual int Compare(const CKLSocketAddress& other) const;

    // Builds a zero-filled IPv4 socket address; a name is resolved with getaddrinfo. A name that
    // cannot be resolved leaves the family unspecified, so nothing can be sent to it.
    static void getSockaddr(sockaddr_in* destination, const CKLSocketAddress& address);
    static bool IsEnableIPv4AddressString(const char* text);
    // Appends the computer's IPv4 interface addresses (never 127.0.0.1, no duplicates).
    static void GetAddressList(std::list<CKLSocketAddress>& list);
    // Every IPv4 address of every interface, in the system's order: the one walk over the
    // interfaces that the address list, the socket module and the directed broadcasts share.
    static std::vector<_KL_IPV4_INTERFACE> GetIPv4Interfaces();

protected:
    virtual const unsigned char* getIPAddress() const;
    virtual void setIPv4Address(const unsigned char* bytes);

private:
    void refresh();
    void applyMask(const CKLSocketAddress& mask, bool broadcast);

    _KL_ADDRESS_TYPE m_type;
    CKLString m_address;
    int32_t m_port;
    _KL_PROTOCOLS m_protocol;
    bool m_cacheValid;
    sockaddr_in m_sockaddr;
};

bool operator<(const CKLSocketAddress& a, const CKLSocketAddress& b);
bool operator<=(const CKLSocketAddress& a, const CKLSocketAddress& b);
bool operator>(const CKLSocketAddress& a, const CKLSocketAddress& b);
bool operator>=(const CKLSocketAddress& a, const CKLSocketAddress& b);
