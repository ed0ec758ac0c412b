// One instance of the configuration protocol for one device: the settings it reads from the
// target's key properties (protocol version, device number, encryption mode and type, MAC address)
// and the lookup of those key properties through its driver's table.
#pragma once

#include <netsetup/core/CKLMACAddress.h>
#include <netsetup/protocols/Forward.h>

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

    void SetVersion(int version) { m_version = version; }
    void SetEncryptionMode(unsigned char mode) { m_encryptionMode = mode; }
    void SetEncryptionType(unsigned char type) { m_encryptionType = type; }
    void SetDeviceNumber(unsigned char number) { m_deviceNumber = number; }
    void SetMACAddress(const char* text) { m_macAddress.SetAddress(text); }

private:
    CKLMDKLPC* m_driver;
    int m_version;
    unsigned char m_encryptionMode;
    unsigned char m_encryptionType;
    unsigned char m_deviceNumber;
    CKLMACAddress m_macAddress;
};
