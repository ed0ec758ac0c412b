// The engine's only socket: IPv4 UDP or TCP, every call under the object's own lock, every
// system failure an exception carrying the error number ("KLStd", "KLSocket").
//
// A socket object is a handle: copies share the descriptor (each keeps its own lock) and the
// destructor does not close it; Close on one copy does. Receivers wait with WaitRecv, which takes
// no lock, and receive once data is there. Sends never raise SIGPIPE.
#pragma once

#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLThreadSync.h>

#include <atomic>

class CKLSocket {
public:
    CKLSocket();
    CKLSocket(const CKLSocket& other);
    virtual CKLSocket& operator=(const CKLSocket& other);
    virtual ~CKLSocket();

    static void Initialize();
    static void Terminate();

    virtual void Open(_KL_PROTOCOLS protocol, int receiveBufferSize = 0, int sendBufferSize = 0);
    virtual bool IsOpen() const;
    virtual _KL_PROTOCOLS GetProtocol() const;
    // Shuts the socket down first, so a thread blocked on it wakes.
    virtual void Close();
    virtual void Bind(const CKLSocketAddress* address = nullptr);
    virtual CKLSocketAddress GetBindAddress() const;
    virtual void SetMulticast(int timeToLive, const char* interfaceAddress);
    virtual void SetBroadcast(int timeToLive, bool enable);
    virtual void Connect(const CKLSocketAddress& address);
    // Connects within `milliseconds` of the engine clock. Time-out: EKLTimeoutException; a set
    // `cancel` ends the wait with EKLStopFunctionException; a refusal as Connect.
    virtual void Connect(const CKLSocketAddress& address, int milliseconds, const std::atomic<bool>* cancel);
    virtual void Listen(int backlog);
    virtual CKLSocket Accept();
    // Sends everything or raises.
    virtual void Send(const unsigned char* bytes, int length);
    // At least 1 byte; a closed connection raises EKLOpenException with the peer's address.
    virtual int Recv(unsigned char* buffer, int capacity);
    virtual void SendTo(const unsigned char* bytes, int length, CKLSocketAddress& address);
    virtual int RecvFrom(unsigned char* buffer, int capacity, CKLSocketAddress* from);
    // Time-out: EKLTimeoutException; a closed socket: EKLCommunicationException with code 9.
    virtual bool WaitRecv(int milliseconds, const char* addressText);

    int GetDescriptor() const { return m_descriptor.load(); }

private:
    [[noreturn]] void raise(int line, int error, const char* address) const;
    void requireAddress(int line, CKLSocketAddress& address) const;

    // Read by WaitRecv without the lock. A Close while receivers wait shuts the socket down at once
    // but leaves the descriptor open until the last of them has left, so that no wait polls a
    // number the system has handed to another file.
    std::atomic<int> m_descriptor;
    std::atomic<int> m_waiters{0};
    std::atomic<int> m_pendingClose{-1};
    CKLThreadSync m_sync;
    bool m_bound;
    CKLSocketAddress m_bindAddress;
    _KL_PROTOCOLS m_protocol;
    CKLSocketAddress m_peerAddress;

    static bool m_initialized;
};
