// The configuration protocol's transport over one IPv4 socket: UDP datagrams (unicast or
// broadcast) or a TCP connection on which packets follow one another.
//
// A host name that does not resolve is refused (EKLCommunicationException), never sent to the
// broadcast address. A transport that is switched off refuses every write and read instead of
// reporting success without I/O.
#pragma once

#include <netsetup/core/CKLSocket.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/IKLPCTransport.h>

class CKLPCSocketTransport : public IKLPCTransport {
public:
    CKLPCSocketTransport(_KL_PROTOCOLS protocol, const char* host, int port, bool broadcast = false);
    ~CKLPCSocketTransport() override;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetToAddress(const char* address) override;
    void WritePacket(const unsigned char* bytes, int length) override;
    int ReadPacket(unsigned char* buffer, int capacity, int timeoutMilliseconds) override;
    void SetLastPacketStatus(int status) override { m_lastStatus = status; }
    int GetLastPacketStatus() const { return m_lastStatus; }
    // The sender of the last packet read.
    const CKLSocketAddress& GetFromAddress() const { return m_from; }

private:
    CKLSocketAddress resolve(const char* host) const;
    void open();
    void readExactly(unsigned char* out, int count, int timeoutMilliseconds);

    _KL_PROTOCOLS m_protocol;
    CKLString m_host;
    int m_port;
    bool m_broadcast;
    bool m_enabled = true;
    CKLString m_toAddress;
    CKLSocket m_socket;
    CKLSocketAddress m_from;
    int m_lastStatus = 0;
};
