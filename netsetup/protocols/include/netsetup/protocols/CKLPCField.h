// One typed field of a configuration-protocol data part, tied to one node of a target's property
// tree; it may own a nested field list describing records repeated after its value.
//
// Decoding a reply never reads past the reply's data (EKLInvalidParamException) and refuses a
// record count that the remaining bytes cannot hold, or records that take no bytes before a
// terminator, so a hostile reply cannot make unbounded nodes or loop.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <cstdint>

class CKLByteArray;

enum KLPC_FIELD_TYPE : int32_t {
    KLPC_FIELD_BYTE = 0,
    KLPC_FIELD_BYTEARRAY = 1,
    KLPC_FIELD_NULLBYTEARRAY = 2,
    KLPC_FIELD_VARBYTEARRAY = 3,
    KLPC_FIELD_VARBYTEARRAY_BYTEPREFIX = 4,
    KLPC_FIELD_STRING = 5,
    KLPC_FIELD_NULLSTRING = 6,
    KLPC_FIELD_VARSTRING = 7,
    KLPC_FIELD_VARSTRING_BYTEPREFIX = 8,
    KLPC_FIELD_LENGTHSTRING = 9,
    KLPC_FIELD_IPV4ADDRESS = 10,
    KLPC_FIELD_MACADDRESS = 11,
    KLPC_FIELD_ULONG = 12,
    KLPC_FIELD_USHORT = 13,
    KLPC_FIELD_LEUSHORT = 14,
    KLPC_FIELD_PASSWORD = 15,
    KLPC_FIELD_PASSWORDHASH = 16,
    KLPC_FIELD_CIPHERKEY = 17,
    KLPC_FIELD_WEPKEYINFO = 18,
    KLPC_FIELD_UNKNOWN = 19,
};

class CKLPCField {
public:
    CKLPCField();
    virtual ~CKLPCField();
    CKLPCField(const CKLPCField&) = delete;
    CKLPCField& operator=(const CKLPCField&) = delete;

    // Raises EKLDefineFormatException for a missing name or a negative size.
    void Analyzes(CKLModuleController* controller, CKLXmlElement* element);
    bool MakePacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                    CKLProperty* base, int& position);
    void ExpandPacket(CKLPC* instance, CKLPCFunction* function, CKLPCPacket* packet, CKLTarget* target,
                      CKLProperty* base, int& position);

    const CKLString& GetName() const { return m_name; }
    int GetOffset() const { return m_offset; }
    int GetSize() const { return m_size; }
    KLPC_FIELD_TYPE GetType() const { return m_type; }
    const CKLPCFieldList* GetNestedList() const { return m_nested; }

protected:
    void analyzesFieldType(CKLXmlElement* element);
    int readPacket(CKLPCPacket* packet, CKLProperty* node, int& position, int& length);
    void encryptsPassword(CKLPC* instance, CKLTarget* target, const char* password, CKLByteArray& out);

private:
    CKLProperty* findNode(CKLPCFunction* function, CKLTarget* target, CKLProperty* base, bool create) const;
    int writeValue(CKLPC* instance, CKLPCPacket* packet, CKLTarget* target, CKLProperty* node, int position);
    void writeCounted(CKLPCPacket* packet, int position, const unsigned char* bytes, int n, int& length);
    // The value's bytes with the framing of the field's type: a 0x00 after them, a count byte, a
    // two-byte count (with or without its own two bytes) before them.
    void writeFramed(CKLPCPacket* packet, int position, const unsigned char* bytes, int n, int& length);
    void storeDefault(CKLProperty* node);
    bool hasRecords() const;

    CKLString m_name;
    int32_t m_offset;
    int32_t m_size;
    KLPC_FIELD_TYPE m_type;
    int32_t m_terminate;
    CKLString m_defaultValue;
    CKLString m_propertyPath;
    CKLPCFieldList* m_nested;
};
