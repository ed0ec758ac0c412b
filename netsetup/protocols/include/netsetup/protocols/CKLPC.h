// One instance of the configuration protocol for one device: the settings it reads from the
// target's key properties (protocol version, device number, encryption mode and type, MAC address),
// the lookup of those key properties through its driver's table, and the request cycle that sends
// a packet list's functions through the transport below it and expands the accepted replies.
//
// One instance serves one call at a time on the caller's thread. The target's lock is held while
// a request is built or a reply expanded, never while waiting. Waits read the platform clock.
#pragma once

#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/protocols/Forward.h>

#include <functional>

class CKLSubnetInfoList;
class IKLPCTransport;

class CKLPC {
public:
    explicit CKLPC(CKLMDKLPC* driver);
    virtual ~CKLPC();

    virtual CKLMDKLPC* GetDriver() const;
    virtual int GetVersion() const;
    virtual unsigned char GetEncryptionMode() const;
    virtual unsigned char GetEncryptionType() const;
    virtual unsigned char GetDeviceNumber() const;
    virtual const CKLMACAddress* GetMACAddress() const;
    // The node the driver's key-property table assigns to `key`, or null; takes no lock.
    virtual CKLProperty* GetKeyProperty(CKLTarget* target, const char* key, bool create);
    // Reads the settings from the target's key properties, under the target's lock.
    virtual void LoadKeyProperties(CKLTarget* target);

    // Sends every function of the list; a time-out ends the list unless the function tolerates it.
    // Error answers the function does not tolerate raise EKLErrorResultException.
    virtual void Request(CKLPCPacketList* list, CKLTarget* target, bool replyExpected);
    // Waits for a further reply to the last completed exchange; EKLTimeoutException when there is
    // none, so a reply is never compared with a request that was not sent.
    virtual void Recv(CKLTarget* target);
    // 0 accepted, 1 not a reply, 2 ignored, 3 tolerated error answer.
    virtual int checkAndExpandReplyData(CKLTarget* target, CKLPCPacket* reply, CKLPCPacket* request,
                                        CKLPCFunction* function, CKLPCPacketFormat* format,
                                        CKLPCPacketDataFormat* sendFormat);
    virtual CKLString getExceptionProtocolName(unsigned char packetType, CKLPCPacketFormat* format) const;

    void SetTransport(IKLPCTransport* transport) { m_transport = transport; }
    void SetRetry(int retry) { m_retry = retry; }
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    void SetUnicast(bool unicast) { m_unicast = unicast; }
    // With the option on and a non-empty list, each request goes out once per subnet, to its
    // directed-broadcast address. The list is borrowed.
    void SetUseSubnet(bool use, const CKLSubnetInfoList* subnets)
    {
        m_useSubnet = use;
        m_subnets = subnets;
    }
    bool IsUnicast() const { return m_unicast; }
    int GetRetry() const { return m_retry; }
    int GetTimeout() const { return m_timeout; }
    // Decides a function's "condition" script; without one only an empty condition runs.
    void SetConditionEvaluator(std::function<bool(const char*)> evaluator) { m_condition = std::move(evaluator); }
    CKLPCPacket* GetSendPacket() { return &m_send; }
    CKLPCPacket* GetRecvPacket() { return &m_recv; }

    void SetVersion(int version) { m_version = version; }
    void SetEncryptionMode(unsigned char mode) { m_encryptionMode = mode; }
    void SetEncryptionType(unsigned char type) { m_encryptionType = type; }
    void SetDeviceNumber(unsigned char number) { m_deviceNumber = number; }
    void SetMACAddress(const char* text) { m_macAddress.SetAddress(text); }

private:
    // False when the function was skipped before anything was sent.
    bool requestOneFunction(CKLPCFunction* function, CKLPCPacketFormat* format, CKLTarget* target,
                            bool replyExpected);
    void recvPacketWithTimeout(CKLPCFunction* function, CKLPCPacketFormat* format,
                               CKLPCPacketDataFormat* sendFormat, CKLPCPacket* request, CKLTarget* target);
    bool checkMACAddress(CKLPCPacket* reply, CKLPCPacket* request, CKLPCPacketDataFormat* sendFormat,
                         CKLPCPacketDataFormat* recvFormat) const;
    void setFuctionStatus(CKLTarget* target, CKLPCPacketFormat* format, bool set, unsigned short code);
    void sendPacket(const CKLPCPacket& packet);
    [[noreturn]] void raiseErrorResult(const CKLPCPacket* reply, CKLPCPacketFormat* format) const;

    CKLMDKLPC* m_driver;
    IKLPCTransport* m_transport = nullptr;
    int m_retry = 1;
    int m_timeout = 10000;
    bool m_unicast = true;
    bool m_useSubnet = false;
    const CKLSubnetInfoList* m_subnets = nullptr;
    std::function<bool(const char*)> m_condition;
    CKLPCPacket m_send{CKLPCPacket::kSendBufferSize};
    CKLPCPacket m_recv{CKLPCPacket::kRecvBufferSize};
    // The plain request of the last completed exchange: later functions rebuild the send packet
    // even when they end up not sending it.
    CKLPCPacket m_lastRequest{CKLPCPacket::kSendBufferSize};
    CKLPCFunction* m_lastFunction = nullptr;
    CKLPCPacketFormat* m_lastFormat = nullptr;
    CKLPCPacketDataFormat* m_lastSendFormat = nullptr;
    int m_version;
    unsigned char m_encryptionMode;
    unsigned char m_encryptionType;
    unsigned char m_deviceNumber;
    CKLMACAddress m_macAddress;
};
