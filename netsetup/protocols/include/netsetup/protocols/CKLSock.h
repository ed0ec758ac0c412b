// The socket module's instance: the bottom link of a module chain and the byte stream through
// which the protocol instance above it writes requests and reads replies. It owns one IPv4
// socket ("single" mode) or one per local interface address ("multi", "multiSelect"), set up for
// unicast, broadcast or multicast, and reads from one socket directly or from a queue that one
// receive thread per socket fills.
//
// Settings come from the module constants of its mapping record (instance, module, then common
// scope; read at each opening from the closed state) and from the parameters of the current call
// (read at every Open, Read and Write); property paths among them are resolved in the call's
// target. Whether a failed opening or writing is tried once more is the definitions' scripts'
// decision ("IsRetryForOpenError", "IsRetryForWriteError"). While the socket driver is switched
// off every opening, reading and writing is refused instead of reporting success without I/O.
//
// Locks: a target's lock is always taken before the instance lock, never inside it, so a caller
// that stops the instance while holding the target's lock cannot deadlock with a reader or an
// opening that writes into the target. The queue lock is never held while the target is locked.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLSocket.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/modules/IKLModInstanceIF.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKLModuleController;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLSockRecvThread;
class CKLTarget;

enum _KL_SOCKET_MODE : int32_t {
    KL_SOCKET_MODE_SINGLE = 0,
    KL_SOCKET_MODE_MULTI = 1,
    KL_SOCKET_MODE_MULTISELECT = 2,
};

// One received packet.
struct _KLMDSOCK_PACKET_INFO {
    CKLSocketAddress sender;
    CKLSocket* socket = nullptr;
    std::vector<unsigned char> data;
};

class CKLSock : public IKLModInstanceIF, public IKLStream, public CKLLockableObject {
public:
    CKLSock();
    ~CKLSock() override;

    // Module instance face. CreateInstance keeps the instance, the parameters and their
    // controller and builds no sub-instances: the socket is the last link of its chain.
    void CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    IKLStream* GetSendStream() override { return this; }
    IKLStream* GetRecvStream() override { return this; }
    void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // 0: the packet read last was accepted; in multiSelect mode only its socket stays open and
    // its bound address is written at the bind-address path.
    void SetLastPacketStatus(KLCM_PACKET_STATUS status) override;

    // Stream face.
    CKLString GetClassName() const override;
    const char* GetStreamType() const override;
    void Open(_KL_OPEN_MODES mode) override;
    bool IsOpen() const override;
    bool IsStop() const;
    void Close() override;
    int Read(unsigned char* buffer, int size) override;
    void Write(const unsigned char* data, int count) override;
    void Flush() override {}
    void Seek(int) override {}
    int GetDataLength() override { return 0; }
    void Clear() override {}
    void Destroy() override {}

    int GetSocketCount() const;
    int GetOpenSocketCount() const;
    int GetRecvThreadCount() const;
    // Packets waiting in the queue, and those dropped because it was full.
    int GetQueuedPacketCount() const;
    int GetDroppedPacketCount() const { return m_droppedPackets; }
    // What the receive threads queue before a reader takes it: a flood of answers beyond it is
    // dropped as a full socket buffer would drop it.
    static constexpr int kMaxQueuedPackets = 256;
    // The sockets in list order (borrowed; valid until Close).
    std::vector<CKLSocket*> GetSockets() const;
    const CKLSocketAddress& GetDestination() const { return m_destination; }
    int GetCallTimeout() const { return m_callTimeout; }
    int GetCallRetry() const { return m_callRetry; }

protected:
    // True when a stop came before or during the 3 to 4 seconds of the wait.
    virtual bool errno_65_retry_sleep();
    // The local addresses of "multi" and "multiSelect" mode: those of the interfaces that are up.
    virtual void getAddressList(std::list<CKLSocketAddress>& list);

private:
    friend class CKLSockRecvThread;

    void getConsts();
    void getParams();
    void setBindAddress(const CKLSocketAddress& address) const;
    void clearBindAddress() const;
    int readSingle(unsigned char* buffer, int size, CKLSocket* socket);
    int readMulti(unsigned char* buffer, int size, const std::vector<CKLSocket*>& sockets);
    void waitRecv(CKLSocket* socket);
    void setProperties(const CKLSocketAddress& sender);
    void startRecvThreads(int bufferSize, const std::vector<CKLSocket*>& sockets);
    void clearRecvThreads();
    void pushPacket(const _KLMDSOCK_PACKET_INFO& packet);
    CKLSocket* popPacket(unsigned char* buffer, int size, int& length);

    bool askRetry(const char* function, int code);
    CKLTarget* target() const;
    void requireEnabled() const;
    // The checks and call values every Read and Write starts with.
    void beginTransfer();
    bool openSockets(const std::list<CKLSocketAddress>& addresses);
    // The text of the property at `path` in the call's target, or empty.
    CKLString readProperty(const CKLString& path) const;

    CKLModuleController* m_controller = nullptr;
    CKLModuleInstance* m_instance = nullptr;
    CKLModuleParamCollection* m_params = nullptr;

    // Shared, so that a single-socket read keeps its socket alive while a Close from another thread
    // empties the list: the read waits on the socket itself, whose Close wakes it.
    std::vector<std::shared_ptr<CKLSocket>> m_sockets;
    std::atomic<bool> m_opened{false};
    _KL_PROTOCOLS m_protocol = KL_PROTOCOL_UDP;
    int m_castType = 0;
    _KL_SOCKET_MODE m_socketMode = KL_SOCKET_MODE_SINGLE;
    int m_ttl = 128;
    std::atomic<int> m_callTtl{128};
    CKLString m_bindAddressPath;
    CKLString m_bindAddress;
    CKLString m_toAddressPath;
    CKLString m_toAddress;
    CKLString m_toPortPath;
    std::atomic<int> m_callToPort{0};
    int m_toPort = 0;
    CKLSocketAddress m_destination{KL_PROTOCOL_UDP, "0.0.0.0", 0};
    CKLString m_fromAddressPath;
    CKLString m_fromPortPath;
    int m_port = 0;
    std::atomic<int> m_callTimeout{10000};
    std::atomic<int> m_callRetry{1};
    int m_timeout = 10000;
    int m_retry = 1;
    int m_recvInterval = 100;

    CKLSemaphore m_packetSemaphore;
    std::deque<_KLMDSOCK_PACKET_INFO> m_packets;
    std::atomic<int> m_droppedPackets{0};
    mutable CKLThreadSync m_queueLock;
    std::atomic<bool> m_threadsStarted{false};
    std::vector<std::unique_ptr<CKLSockRecvThread>> m_threads;
    mutable CKLThreadSync m_threadListLock;
    std::atomic<CKLSocket*> m_selected{nullptr};
    std::atomic<bool> m_reading{false};
    std::atomic<bool> m_stop{false};
    // Wakes the retry pauses when the instance is stopped.
    std::mutex m_stopMutex;
    std::condition_variable_any m_stopChanged;
};
