// IPv4 sockets.
#include <netsetup/core/CKLSocket.h>

#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/EKLException.h>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#define KL_SK_FILE "KLSocket"

bool CKLSocket::m_initialized = false;

CKLSocket::CKLSocket() : m_descriptor(-1), m_bound(false), m_protocol(KL_PROTOCOL_UDP) {}

CKLSocket::CKLSocket(const CKLSocket& other) : CKLSocket()
{
    operator=(other);
}

CKLSocket& CKLSocket::operator=(const CKLSocket& other)
{
    if (this != &other) {
        m_descriptor = other.m_descriptor.load();
        m_bound = other.m_bound;
        m_bindAddress = other.m_bindAddress;
        m_protocol = other.m_protocol;
        m_peerAddress = other.m_peerAddress;
    }
    return *this;
}

CKLSocket::~CKLSocket() = default;

void CKLSocket::Initialize() { m_initialized = true; }
void CKLSocket::Terminate() { m_initialized = false; }

void CKLSocket::raise(int line, int error, const char* address) const
{
    throw new EKLCommunicationException(KL_STD_TAG, KL_SK_FILE, line, error, address, false);
}

// A name that did not resolve leaves no address; the kernel would take that for this machine.
void CKLSocket::requireAddress(int line, CKLSocketAddress& address) const
{
    if (address.GetSockaddr()->sa_family != AF_INET)
        raise(line, EHOSTUNREACH, address.GetAddress());
}

bool CKLSocket::IsOpen() const
{
    return m_descriptor != -1;
}

_KL_PROTOCOLS CKLSocket::GetProtocol() const
{
    return m_protocol;
}

void CKLSocket::Open(_KL_PROTOCOLS protocol, int receiveBufferSize, int sendBufferSize)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    if (IsOpen())
        return;
    m_protocol = protocol;
    m_bound = false;
    if (protocol == KL_PROTOCOL_UDP)
        m_descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    else if (protocol == KL_PROTOCOL_TCP)
        m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    else if (protocol != KL_PROTOCOL_IPX)
        return;
    if (m_descriptor < 0) {
        m_descriptor = -1;
        raise(__LINE__, protocol == KL_PROTOCOL_IPX ? EAFNOSUPPORT : errno, nullptr);
    }
    if (protocol != KL_PROTOCOL_UDP)
        return;
    const int options[2] = {SO_SNDBUF, SO_RCVBUF};
    const int sizes[2] = {sendBufferSize, receiveBufferSize};
    for (int k = 0; k < 2; ++k) {
        int current = 0;
        socklen_t length = sizeof current;
        if (::getsockopt(m_descriptor, SOL_SOCKET, options[k], &current, &length) != 0)
            raise(__LINE__, errno, nullptr);
        if (sizes[k] > current && ::setsockopt(m_descriptor, SOL_SOCKET, options[k], &sizes[k], sizeof sizes[k]) != 0)
            raise(__LINE__, errno, nullptr);
    }
}

void CKLSocket::Close()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    if (!IsOpen())
        return;
    int descriptor = m_descriptor.exchange(-1);
    ::shutdown(descriptor, SHUT_RDWR);
    if (m_waiters.load() == 0) {
        CKLStdCLib::Close(descriptor);
        return;
    }
    // A receiver still waits: the last one to leave closes it. Whoever takes the pending number
    // closes it, exactly once.
    m_pendingClose.store(descriptor);
    if (m_waiters.load() == 0) {
        int pending = m_pendingClose.exchange(-1);
        if (pending >= 0)
            CKLStdCLib::Close(pending);
    }
}

void CKLSocket::Bind(const CKLSocketAddress* address)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    if (m_bound)
        return;
    CKLSocketAddress local(m_protocol, nullptr, 0);
    if (address)
        local = *address;
    if (::bind(m_descriptor, local.GetSockaddr(), static_cast<socklen_t>(local.GetSockaddrLength())) != 0)
        raise(__LINE__, errno, local.GetAddress());
    m_bindAddress = local;
    m_bound = true;
}

CKLSocketAddress CKLSocket::GetBindAddress() const
{
    return m_bindAddress;
}

void CKLSocket::SetMulticast(int timeToLive, const char* interfaceAddress)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    if (interfaceAddress && *interfaceAddress) {
        CKLSocketAddress address(m_protocol, interfaceAddress, 0);
        in_addr bytes{};
        const unsigned char* ip = address.GetIPAddress();
        if (ip)
            std::copy(ip, ip + 4, reinterpret_cast<unsigned char*>(&bytes));
        if (::setsockopt(m_descriptor, IPPROTO_IP, IP_MULTICAST_IF, &bytes, sizeof bytes) != 0)
            raise(__LINE__, errno, interfaceAddress);
    }
    int ttl = timeToLive;
    if (::setsockopt(m_descriptor, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0)
        raise(__LINE__, errno, interfaceAddress);
}

void CKLSocket::SetBroadcast(int timeToLive, bool enable)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    int flag = enable ? 1 : 0;
    if (::setsockopt(m_descriptor, SOL_SOCKET, SO_BROADCAST, &flag, sizeof flag) != 0)
        raise(__LINE__, errno, nullptr);
    int ttl = timeToLive;
    if (::setsockopt(m_descriptor, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0)
        raise(__LINE__, errno, nullptr);
}

void CKLSocket::Connect(const CKLSocketAddress& address)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    m_peerAddress = address;
    requireAddress(__LINE__, m_peerAddress);
    if (::connect(m_descriptor, m_peerAddress.GetSockaddr(), static_cast<socklen_t>(m_peerAddress.GetSockaddrLength())) != 0)
        raise(__LINE__, errno, m_peerAddress.GetAddress());
}

void CKLSocket::Connect(const CKLSocketAddress& address, int milliseconds, const std::atomic<bool>* cancel)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    m_peerAddress = address;
    requireAddress(__LINE__, m_peerAddress);
    int flags = ::fcntl(m_descriptor, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_descriptor, F_SETFL, flags | O_NONBLOCK) != 0)
        raise(__LINE__, errno, m_peerAddress.GetAddress());
    int error = 0;
    if (::connect(m_descriptor, m_peerAddress.GetSockaddr(), static_cast<socklen_t>(m_peerAddress.GetSockaddrLength())) != 0)
        error = errno;
    if (error == EINPROGRESS) {
        int r = CKLStdCLib::WaitEvents(m_descriptor, POLLOUT, milliseconds, cancel);
        if (r == 0 || r == -2) {
            ::fcntl(m_descriptor, F_SETFL, flags);
            if (r == 0)
                throw new EKLTimeoutException(KL_STD_TAG, KL_SK_FILE, __LINE__, false);
            throw new EKLStopFunctionException(KL_STD_TAG, KL_SK_FILE, __LINE__);
        }
        socklen_t size = sizeof error;
        if (r < 0)
            error = errno;
        else if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    ::fcntl(m_descriptor, F_SETFL, flags);
    if (error != 0)
        raise(__LINE__, error, m_peerAddress.GetAddress());
}

void CKLSocket::Listen(int backlog)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    if (::listen(m_descriptor, backlog) != 0)
        raise(__LINE__, errno, nullptr);
}

CKLSocket CKLSocket::Accept()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor < 0)
        raise(__LINE__, errno, nullptr);
    CKLSocket accepted;
    accepted.m_descriptor = descriptor;
    return accepted;
}

void CKLSocket::Send(const unsigned char* bytes, int length)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    int done = 0;
    while (done < length) {
        ssize_t n = ::send(m_descriptor, bytes + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raise(__LINE__, errno, m_peerAddress.GetAddress());
        done += static_cast<int>(n);
    }
}

int CKLSocket::Recv(unsigned char* buffer, int capacity)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    ssize_t n;
    do
        n = ::recv(m_descriptor, buffer, static_cast<size_t>(capacity > 0 ? capacity : 0), 0);
    while (n < 0 && errno == EINTR);
    if (n == 0)
        throw new EKLOpenException(KL_STD_TAG, KL_SK_FILE, __LINE__, m_peerAddress.GetAddress(), 0);
    if (n < 0)
        raise(__LINE__, errno, m_peerAddress.GetAddress());
    return static_cast<int>(n);
}

void CKLSocket::SendTo(const unsigned char* bytes, int length, CKLSocketAddress& address)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    requireAddress(__LINE__, address);
    ssize_t n;
    do
        n = ::sendto(m_descriptor, bytes, static_cast<size_t>(length > 0 ? length : 0), MSG_NOSIGNAL,
                     address.GetSockaddr(), static_cast<socklen_t>(address.GetSockaddrLength()));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        raise(__LINE__, errno, address.GetAddress());
}

int CKLSocket::RecvFrom(unsigned char* buffer, int capacity, CKLSocketAddress* from)
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    ssize_t n;
    do
        n = ::recvfrom(m_descriptor, buffer, static_cast<size_t>(capacity > 0 ? capacity : 0), 0,
                       reinterpret_cast<sockaddr*>(&sender), &length);
    while (n < 0 && errno == EINTR);
    if (n == 0)
        throw new EKLOpenException(KL_STD_TAG, KL_SK_FILE, __LINE__, "", 0);
    if (n < 0)
        raise(__LINE__, errno, nullptr);
    if (from)
        from->SetSockaddr(reinterpret_cast<const sockaddr*>(&sender));
    return static_cast<int>(n);
}

bool CKLSocket::WaitRecv(int milliseconds, const char* addressText)
{
    m_waiters.fetch_add(1);
    struct Leave {
        CKLSocket& socket;
        ~Leave()
        {
            if (socket.m_waiters.fetch_sub(1) == 1) {
                int pending = socket.m_pendingClose.exchange(-1);
                if (pending >= 0)
                    CKLStdCLib::Close(pending);
            }
        }
    } leave{*this};
    int descriptor = m_descriptor.load();
    if (descriptor < 0)
        raise(__LINE__, EBADF, addressText);
    int r = CKLStdCLib::WaitReadable(descriptor, milliseconds);
    if (r == 0)
        throw new EKLTimeoutException(KL_STD_TAG, KL_SK_FILE, __LINE__, false);
    if (r < 0)
        raise(__LINE__, errno, addressText);
    return true;
}
