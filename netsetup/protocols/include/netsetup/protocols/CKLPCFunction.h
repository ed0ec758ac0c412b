// One function of a packet list: which packet to send (device type, function code, packet type,
// device number) and how the protocol module reacts to its replies.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <map>
#include <string>

class CKLPCFunction {
public:
    CKLPCFunction();
    virtual ~CKLPCFunction();
    CKLPCFunction(const CKLPCFunction&) = delete;
    CKLPCFunction& operator=(const CKLPCFunction&) = delete;

    // Raises EKLDefineFormatException for a missing or mis-sized "deviceType" or "function", or a
    // missing "packetType".
    virtual void Analyzes(CKLModuleController* controller, CKLXmlElement* element);
    // True when the function names no fields, or names this one.
    virtual bool CheckFieldName(const char* name) const;
    virtual CKLString GetFieldPropertyPath(const char* name) const;
    virtual const CKLString& GetKey() const { return m_key; }
    virtual const CKLString& GetDeviceType() const { return m_deviceType; }
    virtual const CKLString& GetFunction() const { return m_function; }
    virtual unsigned char GetPacketType() const { return m_packetType; }
    virtual unsigned char GetDeviceTypeByte() const { return m_deviceTypeByte; }
    virtual const unsigned char* GetFunctionBytes() const { return m_functionBytes; }
    virtual bool IsOnTimeout() const { return m_onTimeout; }
    virtual bool IsOnError() const { return m_onError; }
    virtual bool IsOnErrorWithData() const { return m_onErrorWithData; }
    virtual bool IsErrorWithDataOK() const { return m_errorWithDataOK; }
    virtual bool IsOnUnsupported() const { return m_onUnsupported; }
    virtual bool IsForceSetup() const { return m_forceSetup; }
    virtual bool IsSaveDeviceNumber() const { return m_saveDeviceNumber; }
    virtual bool IsSendUnencryption() const { return m_sendUnencryption; }
    virtual const CKLString& GetCondition() const { return m_condition; }
    virtual const CKLString& GetDeviceNumber() const { return m_deviceNumber; }

private:
    CKLString m_key;
    CKLString m_deviceType;
    CKLString m_function;
    CKLString m_condition;
    CKLString m_deviceNumber;
    unsigned char m_packetType;
    bool m_onTimeout;
    bool m_onError;
    bool m_onErrorWithData;
    bool m_errorWithDataOK;
    bool m_onUnsupported;
    bool m_forceSetup;
    bool m_saveDeviceNumber;
    bool m_sendUnencryption;
    unsigned char m_deviceTypeByte;
    unsigned char m_functionBytes[2];
    std::map<std::string, std::string> m_fieldNames;
};
