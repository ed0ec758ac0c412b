// A USB byte connection to one printer or scanner, as the configuration service's USB end point
// uses it. The USB driver wrapper owns every connection; records only keep the pointer.
#pragma once

#include <netsetup/config-manager/IQOSVConnectionIF.h>

class IKLECMUSBConnectionIF : public IQOSVConnectionIF {
public:
    CKLString GetConnectionName() const override { return CKLString("IJCPv1:USB"); }
    // USB messages carry no addressing host.
    CKLString GetWSAToHostName() const override { return CKLString(); }
    void Destroy() override { delete this; }
    // The model name the plug-in lists for the device.
    virtual CKLString GetModelName() const = 0;
};
