// The configuration protocol's module instance object: one named packet list run against one
// device (the call's target). For each function it builds the request from the target's property
// tree, writes it to the stream of the instance chained directly below (normally a socket
// instance), reads replies with one deadline per wait, checks them and expands the accepted reply
// into the tree. Progress of the list goes to the controller's progress callbacks.
//
// Methods: "Request" (send and await each reply), "Send" (send only) and "Recv" (await a further
// reply to the last completed exchange). The list is the parameter "packetListName" (else the
// method name) plus the constant "packetListSuffix"; an unknown list is a quiet no-op.
//
// One instance serves one chain and one call at a time, on the caller's thread. The target's lock
// is held while key properties are read, a request is built or a reply expanded, never while
// waiting. Waits read the platform clock.
#pragma once

#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/modules/IKLModInstanceIF.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/protocols/Forward.h>

class CKLModuleInstance;
class CKLModuleParamCollection;

class CKLPC : public IKLModInstanceIF {
public:
    explicit CKLPC(CKLMDKLPC* driver = nullptr);
    ~CKLPC() override;

    void CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // Nothing of its own: the module instance stops the socket below first, which ends the wait.
    void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;

    // Sends every function of the list; a time-out ends the list unless the function tolerates
    // it. Error answers the function does not tolerate raise EKLErrorResultException.
    virtual void Request(CKLModuleInstance* instance, CKLModuleParamCollection* params, CKLPCPacketList* list,
                         bool replyExpected);
    // Waits for a further reply to the last completed exchange; EKLTimeoutException when there is
    // none, so a reply is never compared with a request that was not sent.
    virtual void Recv(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    virtual bool IsUseSubnet() const { return m_useSubnet; }
    virtual int GetRetry() const { return m_retry; }
    virtual int GetTimeout() const { return m_timeout; }
    virtual CKLPCPacket* GetSendPacket() { return &m_send; }
    virtual CKLPCPacket* GetRecvPacket() { return &m_recv; }
    virtual int GetVersion() const { return m_version; }
    virtual bool IsUnicast() const { return m_unicast; }
    virtual unsigned char GetEncryptionMode() const { return m_encryptionMode; }
    virtual unsigned char GetEncryptionType() const { return m_encryptionType; }
    virtual unsigned char GetDeviceNumber() const { return m_deviceNumber; }
    virtual const CKLMACAddress* GetMACAddress() const { return &m_macAddress; }
    // The node the driver's key-property table assigns to `key`, or null; takes no lock.
    virtual CKLProperty* GetKeyProperty(CKLTarget* target, const char* key, bool create);
    virtual void getConsts(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    // Reads version, device number, encryption mode and type and MAC address from the target's
    // key properties, under the target's lock.
    virtual void getParams(CKLModuleParamCollection* params);
    // False when the function was skipped before anything was sent.
    virtual bool requestOneFunction(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                    CKLPCPacketList* list, CKLPCFunction* function, CKLPCPacketFormat* format,
                                    bool replyExpected);
    virtual void sendPacketForSubInstance(CKLModuleParamCollection* params, CKLModuleInstance* sub,
                                          CKLPCFunction* function, CKLPCPacketDataFormat* sendFormat,
                                          CKLPCPacket* packet);
    virtual void recvPacketWithTimeout(CKLModuleInstance* instance, CKLModuleParamCollection* params,
                                       CKLPCFunction* function, CKLPCPacketFormat* format,
                                       CKLPCPacketDataFormat* sendFormat, CKLPCPacket* request);
    virtual CKLPCPacketFormat* getPacketFormat(const CKLString& key);
    // 0 accepted, 1 not a reply, 2 ignored, 3 tolerated error answer.
    virtual int checkAndExpandReplyData(CKLTarget* target, CKLPCPacket* reply, CKLPCPacket* request,
                                        CKLPCFunction* function, CKLPCPacketFormat* format,
                                        CKLPCPacketDataFormat* sendFormat);
    virtual CKLString getExceptionProtocolName(unsigned char packetType, CKLPCPacketFormat* format);

    CKLMDKLPC* GetDriver() const { return m_driver; }
    void SetDriver(CKLMDKLPC* driver) { m_driver = driver; }
    // The settings a call reads from its constants and the target; tests and the packet code's
    // own tests set them directly.
    void SetVersion(int version) { m_version = version; }
    void SetEncryptionMode(unsigned char mode) { m_encryptionMode = mode; }
    void SetEncryptionType(unsigned char type) { m_encryptionType = type; }
    void SetDeviceNumber(unsigned char number) { m_deviceNumber = number; }
    void SetMACAddress(const char* text) { m_macAddress.SetAddress(text); }

    void setFuctionStatus(CKLTarget* target, CKLPCPacketFormat* format, bool set, unsigned short code);
    bool checkMACAddress(CKLPCPacket* reply, CKLPCPacket* request, CKLPCPacketFormat* format,
                         CKLPCPacketDataFormat* sendFormat, CKLPCPacketDataFormat* recvFormat);

private:
    [[noreturn]] void raiseErrorResult(CKLPCPacket* reply, CKLPCPacketFormat* format);
    void postProgress(CKLModuleInstance* instance, CKLModuleParamCollection* params, const char* event, int value);

    int m_version;
    unsigned char m_encryptionMode;
    unsigned char m_encryptionType;
    unsigned char m_deviceNumber;
    CKLMACAddress m_macAddress;
    CKLPCPacket m_send{CKLPCPacket::kSendBufferSize};
    CKLPCPacket m_recv{CKLPCPacket::kRecvBufferSize};
    bool m_useSubnet;
    int m_retry;
    int m_timeout;
    bool m_unicast;
    CKLString m_packetListSuffix;
    CKLPCPacketFormat* m_lastFormat;
    CKLPCPacketDataFormat* m_lastSendFormat;
    CKLPCFunction* m_lastFunction;
    CKLMDKLPC* m_driver;
    // The plain request of the last completed exchange: later functions rebuild the send packet
    // even when they end up not sending it, so Recv compares with this copy.
    CKLPCPacket m_lastRequest{CKLPCPacket::kSendBufferSize};
};
