// A byte connection that carries one SOAP exchange of the configuration service at a time: TCP to
// the device's port 80, or a USB channel. Results are _KLECM_RESULT values, 0 = success.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class IQOSVConnectionIF {
public:
    virtual CKLString GetConnectionName() const = 0;
    // Tells connections apart within one process.
    virtual CKLString GetConnectionID() const = 0;
    // The host part of the addressing To address; empty when addressing is not used.
    virtual CKLString GetWSAToHostName() const = 0;
    virtual _KLECM_RESULT Open() = 0;
    virtual _KLECM_RESULT Close() = 0;
    virtual _KLECM_RESULT Write(const unsigned char* bytes, int size, int& written, bool endOfMessage) = 0;
    virtual _KLECM_RESULT Read(unsigned char* buffer, int size, int& read, bool& endOfMessage) = 0;
    // Deletes the object.
    virtual void Destroy() = 0;
    virtual ~IQOSVConnectionIF() = default;
};
