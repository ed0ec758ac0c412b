// The formats of one configuration-protocol function code: its send and receive data formats,
// the property that records the function's result, a minimum protocol version and the
// force-encipher flag.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <cstdint>
#include <list>

class CKLPCPacketFormat {
public:
    CKLPCPacketFormat();
    virtual ~CKLPCPacketFormat();
    CKLPCPacketFormat(const CKLPCPacketFormat&) = delete;
    CKLPCPacketFormat& operator=(const CKLPCPacketFormat&) = delete;

    // Raises EKLDefineFormatException for a missing "deviceType" or "function".
    virtual void Analyzes(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element);
    virtual CKLString GetKey() const;
    virtual const CKLString& GetDeviceType() const { return m_deviceType; }
    virtual const CKLString& GetFunction() const { return m_function; }
    virtual const CKLString& GetPropertyPath() const { return m_propertyPath; }
    virtual bool IsForceEncripts() const { return m_forceEncrypts; }
    void SetForceEncripts(bool force) { m_forceEncrypts = force; }
    // The applicable format of the highest version, the later on equal versions, or null.
    virtual CKLPCPacketDataFormat* SearchPacketDataFormat(CKLMDKLPC* driver, bool receive, int version,
                                                          const unsigned char* result, unsigned char packetType) const;
    virtual CKLPCPacketDataFormat* SearchSendDataFormat(CKLMDKLPC* driver, int version, unsigned char packetType) const;
    virtual CKLPCPacketDataFormat* SearchRecvDataFormat(CKLMDKLPC* driver, int version, const unsigned char* result,
                                                        unsigned char packetType) const;
    virtual int GetSendDataFormatCount() const { return static_cast<int>(m_send.size()); }
    virtual int GetVersion() const { return m_version; }

protected:
    virtual void analyzesPacketData(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element,
                                    bool receive);

private:
    CKLString m_deviceType;
    CKLString m_function;
    CKLString m_propertyPath;
    int32_t m_version;
    bool m_forceEncrypts;
    std::list<CKLPCPacketDataFormat*> m_send;
    std::list<CKLPCPacketDataFormat*> m_recv;
};
