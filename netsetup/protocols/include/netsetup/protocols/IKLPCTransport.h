// What the configuration-protocol instance needs of the module chained below it: writing one
// packet, reading one packet within a time limit, and hearing what became of the packet read.
#pragma once

class CKLTarget;

class IKLPCTransport {
public:
    virtual ~IKLPCTransport() = default;
    // The device of the coming call, whose property tree may hold the transport's addresses.
    virtual void SetTarget(CKLTarget* target) { (void)target; }
    // The destination of the following writes; null or empty: the transport's own.
    virtual void SetToAddress(const char* address) = 0;
    virtual void WritePacket(const unsigned char* bytes, int length) = 0;
    // One packet into `buffer`; waits at most `timeoutMilliseconds` and then raises
    // EKLTimeoutException or returns 0.
    virtual int ReadPacket(unsigned char* buffer, int capacity, int timeoutMilliseconds) = 0;
    // 0 accepted, 1 not a reply, 2 ignored.
    virtual void SetLastPacketStatus(int status) = 0;
};
