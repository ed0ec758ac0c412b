// The engine's one tagged value: nothing, a Boolean, integers of ten kinds, float, double, text,
// bytes, date-time, IPv4 address, XML document, or a reference to another variant or to an object
// standing in for one.
//
// Readers (To...) convert what they can and return the caller's default otherwise; typed getters
// (Get...) return the stored value and refuse any other tag with EKLInvalidCallException. Every
// setter compares before it stores and marks the variant modified only when something changed.
// References (types 19 and 20) are not owned; readers follow them, getters and Copy do not.
#pragma once

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLString.h>

#include <cstdint>

class CKLDateTime;
class CKLSocketAddress;
class IKLVariantDocument;
class CKLVariant;

enum _KL_VALUE_TYPE : int32_t {
    KL_VT_EMPTY = 0,
    KL_VT_BOOLEAN = 1,
    KL_VT_CHAR = 2,
    KL_VT_BYTE = 3,
    KL_VT_SHORT = 4,
    KL_VT_USHORT = 5,
    KL_VT_INT = 6,
    KL_VT_UINT = 7,
    KL_VT_INT32 = 8,
    KL_VT_UINT32 = 9,
    KL_VT_INT64 = 10,
    KL_VT_UINT64 = 11,
    KL_VT_FLOAT = 12,
    KL_VT_DOUBLE = 13,
    KL_VT_STRING = 14,
    KL_VT_BYTEARRAY = 15,
    KL_VT_DATETIME = 16,
    KL_VT_IPV4ADDRESS = 17,
    KL_VT_XMLDOCUMENT = 18,
    KL_VT_VARIANTPTR = 19,
    KL_VT_OBJECTIF = 20,
};

// An object that stands in for a variant: its value is read by copying it into a variant.
class IKLVariantObjectIF {
public:
    virtual ~IKLVariantObjectIF() = default;
    virtual _KL_VALUE_TYPE GetObjectValueType() const = 0;
    virtual void AssignVariant(const CKLVariant& source) = 0;
    virtual void ToVariant(CKLVariant& target) const = 0;
};

class CKLVariant {
public:
    CKLVariant();
    CKLVariant(const CKLVariant& other);
    virtual ~CKLVariant();

    virtual CKLVariant& operator=(const CKLVariant& other);
    virtual CKLString ToTraceString() const;
    virtual _KL_VALUE_TYPE GetValueType() const;
    virtual _KL_VALUE_TYPE GetRealValueType() const;

    virtual bool GetBoolean() const;
    virtual char GetChar() const;
    virtual unsigned char GetByte() const;
    virtual short GetShort() const;
    virtual unsigned short GetUShort() const;
    virtual int GetInt() const;
    virtual unsigned int GetUInt() const;
    virtual int GetInt32() const;
    virtual unsigned int GetUInt32() const;
    virtual long long GetInt64() const;
    virtual unsigned long long GetUInt64() const;
    virtual float GetFloat() const;
    virtual double GetDouble() const;
    virtual const CKLString& GetString() const;
    virtual const unsigned char* GetByteArray() const;
    virtual const CKLDateTime& GetDateTime() const;
    virtual const CKLSocketAddress& GetIPv4Address() const;
    virtual const IKLVariantDocument& GetXmlDocument() const;
    virtual CKLVariant* GetVariantPtr() const;
    virtual IKLVariantObjectIF* GetObjectIF() const;
    virtual int GetLength() const;
    // Enters a type: a different type releases the old value, creates the new one and marks the
    // variant modified; the same type changes nothing.
    virtual void AllocValue(_KL_VALUE_TYPE type);

    virtual void SetEmpty();
    virtual void Set(bool value);
    virtual void Set(char value);
    virtual void Set(unsigned char value);
    virtual void Set(short value);
    virtual void Set(unsigned short value);
    virtual void Set(int value);
    virtual void Set(unsigned int value);
    virtual void Set(long long value);
    virtual void Set(unsigned long long value);
    virtual void Set(float value);
    virtual void Set(double value);
    virtual void Set(unsigned char* bytes, int length);
    virtual void Set(const CKLByteArray& value);
    virtual void Set(const CKLDateTime& value);
    virtual void Set(const IKLVariantDocument& value);
    virtual void Set(CKLVariant* value);
    virtual void Set(IKLVariantObjectIF* value);
    virtual void Set(const char* text, KL_CHARSET charset);
    virtual void Set(const CKLString& value);
    virtual void Set(const CKLSocketAddress& value);
    virtual void SetTimeZone(int minutes);
    virtual void SetFaxTime(bool faxTime);

    virtual void Copy(const CKLVariant& source, bool copyModify);
    virtual void Assign(const CKLVariant& source);
    virtual void Convert(_KL_VALUE_TYPE type, const CKLVariant& source);
    virtual bool Equals(const CKLVariant& other) const;
    virtual bool IsNumeric() const;

    virtual bool ToBoolean(bool defaultValue) const;
    virtual char ToChar(char defaultValue) const;
    virtual unsigned char ToByte(unsigned char defaultValue) const;
    virtual short ToShort(short defaultValue) const;
    virtual unsigned short ToUShort(unsigned short defaultValue) const;
    virtual int ToInt(int defaultValue) const;
    virtual unsigned int ToUInt(unsigned int defaultValue) const;
    virtual int ToInt32(int defaultValue) const;
    virtual unsigned int ToUInt32(unsigned int defaultValue) const;
    virtual long long ToInt64(long long defaultValue) const;
    virtual unsigned long long ToUInt64(unsigned long long defaultValue) const;
    virtual float ToFloat(float defaultValue) const;
    virtual double ToDouble(double defaultValue) const;
    virtual CKLString ToString(const char* defaultText) const;
    virtual CKLByteArray ToByteArray(const unsigned char* defaultBytes, int defaultLength) const;
    virtual CKLDateTime ToDateTime() const;
    virtual CKLSocketAddress ToIPv4Address(const char* defaultAddress) const;

    bool IsModify() const { return m_modify; }
    void SetModify(bool modify) { m_modify = modify; }
    void ResetModify() { m_modify = false; }
    void Clear();

private:
    // The script interpreter reads and writes integer and reference values in place.
    friend struct KLScriptVariantAccess;
    void freeValue();
    // Integer readers share one path: the value as a 64-bit pattern, or false for the default.
    bool readInteger(int width, bool isSigned, uint64_t& out, bool stringSigned64, bool stringUnsigned64) const;
    template <typename T> T readNumber(T defaultValue) const;
    template <typename T> void setScalar(_KL_VALUE_TYPE type, T value);
    void requireTag(_KL_VALUE_TYPE a, _KL_VALUE_TYPE b = KL_VT_EMPTY) const;
    void* objectPointer() const;

    _KL_VALUE_TYPE m_type;
    union {
        uint64_t raw;
        bool b;
        char c;
        unsigned char uc;
        short s;
        unsigned short us;
        int32_t i;
        uint32_t ui;
        int64_t ll;
        uint64_t ull;
        float f;
        double d;
        CKLString* str;
        CKLByteArray* bytes;
        CKLDateTime* date;
        CKLSocketAddress* address;
        IKLVariantDocument* xml;
        CKLVariant* variant;
        IKLVariantObjectIF* object;
    } m_value;
    bool m_modify;
};
