// One exchange target of the configuration service: a connection, its binding, one operation
// object and the XML converter. Released only with Destroy, which leaves the connection alone.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class IQOSVBindingProtocolIF;
class IQOSVConnectionIF;
class IQOSVManagerIF;
class IQOSVOperationIF;
class IQOSVXMLConverterIF;

class IQOSVEndPointIF {
public:
    virtual CKLString GetEndPointName() const = 0;
    virtual const IQOSVManagerIF* GetManager() const = 0;
    virtual const IQOSVXMLConverterIF* GetXMLConverter() = 0;
    virtual IQOSVConnectionIF* GetConnection() const = 0;
    virtual IQOSVOperationIF* GetOperation() = 0;
    virtual IQOSVBindingProtocolIF* GetBindingProtocol() = 0;
    virtual void Destroy() = 0;

protected:
    ~IQOSVEndPointIF() = default;
};
