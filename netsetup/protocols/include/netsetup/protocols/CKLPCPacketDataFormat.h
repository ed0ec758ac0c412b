// One send or receive data format of a packet format: a field list with the protocol version,
// result and packet types for which it applies.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/CKLPCFieldList.h>

#include <cstdint>

class CKLPCPacketDataFormat : public CKLPCFieldList {
public:
    CKLPCPacketDataFormat();
    ~CKLPCPacketDataFormat() override;

    using CKLPCFieldList::Analyzes;
    void Analyzes(CKLModuleController* controller, CKLMDKLPC* driver, CKLXmlElement* element);
    using CKLPCFieldList::ExpandPacket;
    using CKLPCFieldList::MakePacket;

    virtual int GetVersion() const { return m_version; }
    virtual const CKLString& GetPacketType() const { return m_packetType; }
    virtual const CKLString& GetResult() const { return m_result; }
    virtual const unsigned char* GetResultBytes() const { return m_resultBytes; }
    virtual int GetMACFieldOffset() const { return m_macFieldOffset; }
    // True when a field of the format (or of its records) carries the target's password.
    bool HasPasswordField() const { return m_hasPassword; }
    virtual bool CheckPacketData(CKLMDKLPC* driver, int version, const unsigned char* result,
                                 unsigned char packetType) const;
    // Runs the fields from offset 14 with the target locked; true when a value it wrote was
    // modified in the target's tree.
    virtual bool MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target);
    virtual void ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target);

private:
    int32_t m_version;
    CKLString m_result;
    CKLString m_packetType;
    unsigned char m_resultBytes[2];
    int32_t m_macFieldOffset;
    bool m_hasPassword = false;
};
