// What the configuration-protocol instance needs of the module chained below it: writing one
// packet, reading one packet within a time limit, and hearing what became of the packet read.
#pragma once

class IKLPCTransport {
public:
    virtual ~IKLPCTransport() = default;
    // The destination of the following writes; null or empty: the transport's own.
    virtual void SetToAddress(const char* address) = 0;
    virtual void WritePacket(const unsigned char* bytes, int length) = 0;
    // One packet into `buffer`; waits at most `timeoutMilliseconds` and then raises
    // EKLTimeoutException or returns 0.
    virtual int ReadPacket(unsigned char* buffer, int capacity, int timeoutMilliseconds) = 0;
    // 0 accepted, 1 not a reply, 2 ignored.
    virtual void SetLastPacketStatus(int status) = 0;
};
