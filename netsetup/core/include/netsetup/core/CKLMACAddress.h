// A device's six-byte hardware address with its text forms.
#pragma once

#include <netsetup/core/CKLString.h>

class CKLMACAddress {
public:
    CKLMACAddress();
    explicit CKLMACAddress(const char* text);
    explicit CKLMACAddress(const unsigned char* bytes);
    CKLMACAddress(const CKLMACAddress& other);
    virtual ~CKLMACAddress();

    virtual CKLMACAddress& operator=(const CKLMACAddress& other);
    virtual void Clear();
    virtual bool IsEmpty() const;
    // ":" and "-" are dropped; hexadecimal pairs fill the bytes until the first other character.
    // Bad text gives the bytes read before it and zeros after; nothing is reported.
    virtual void SetAddress(const char* text);
    virtual void SetAddress(const unsigned char* bytes);
    virtual CKLString GetAddressString(const char* separator, bool upper) const;
    virtual const unsigned char* GetAddressBytes() const;

private:
    unsigned char m_bytes[6];
};
