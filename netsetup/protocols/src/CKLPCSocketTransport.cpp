// The configuration protocol over a UDP or TCP socket.
#include <netsetup/protocols/CKLPCSocketTransport.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLPCPacket.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>

namespace {

[[noreturn]] void refuse(int code, const char* address)
{
    KL_THROW(EKLCommunicationException, "KLMDSock", "KLMDSock", code, address ? address : "");
}

} // namespace

CKLPCSocketTransport::CKLPCSocketTransport(_KL_PROTOCOLS protocol, const char* host, int port, bool broadcast)
    : m_protocol(protocol), m_host(host ? host : ""), m_port(port), m_broadcast(broadcast)
{
}

CKLPCSocketTransport::~CKLPCSocketTransport()
{
    if (m_socket.IsOpen())
        m_socket.Close();
}

CKLSocketAddress CKLPCSocketTransport::resolve(const char* host) const
{
    in_addr literal{};
    if (host && ::inet_pton(AF_INET, host, &literal) == 1)
        return CKLSocketAddress(m_protocol, host, m_port);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (!host || !*host || ::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
        if (found)
            ::freeaddrinfo(found);
        refuse(EHOSTUNREACH, host);
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return CKLSocketAddress(m_protocol, text, m_port);
}

void CKLPCSocketTransport::SetToAddress(const char* address) { m_toAddress = address ? address : ""; }

void CKLPCSocketTransport::open()
{
    if (m_socket.IsOpen())
        return;
    m_socket.Open(m_protocol);
    if (m_protocol == KL_PROTOCOL_UDP) {
        if (m_broadcast)
            m_socket.SetBroadcast(1, true);
        m_socket.Bind(nullptr);
    } else {
        m_socket.Connect(resolve(m_host));
    }
}

void CKLPCSocketTransport::WritePacket(const unsigned char* bytes, int length)
{
    if (!m_enabled)
        refuse(ENETDOWN, m_host);
    open();
    if (m_protocol == KL_PROTOCOL_TCP) {
        m_socket.Send(bytes, length);
        return;
    }
    CKLSocketAddress to = resolve(m_toAddress.GetLength() > 0 ? m_toAddress : m_host);
    m_socket.SendTo(bytes, length, to);
}

void CKLPCSocketTransport::readExactly(unsigned char* out, int count, int timeoutMilliseconds)
{
    for (int got = 0; got < count;) {
        m_socket.WaitRecv(timeoutMilliseconds, m_host);
        got += m_socket.Recv(out + got, count - got);
    }
}

int CKLPCSocketTransport::ReadPacket(unsigned char* buffer, int capacity, int timeoutMilliseconds)
{
    if (!m_enabled)
        refuse(ENETDOWN, m_host);
    if (!m_socket.IsOpen())
        KL_THROW(EKLOpenException, "KLMDSock", "KLMDSock", m_host, EBADF);
    if (m_protocol == KL_PROTOCOL_UDP) {
        m_socket.WaitRecv(timeoutMilliseconds, m_host);
        return m_socket.RecvFrom(buffer, capacity, &m_from);
    }
    const int header = CKLPCPacket::kHeaderSize;
    if (capacity < header)
        KL_THROW(EKLInvalidParamException, "KLMDSock", "KLMDSock");
    readExactly(buffer, header, timeoutMilliseconds);
    int length = (buffer[12] << 8) | buffer[13];
    if (length > capacity - header) {
        // A stream whose framing cannot be trusted any more is closed, not resynchronised.
        m_socket.Close();
        refuse(EMSGSIZE, m_host);
    }
    readExactly(buffer + header, length, timeoutMilliseconds);
    return header + length;
}
