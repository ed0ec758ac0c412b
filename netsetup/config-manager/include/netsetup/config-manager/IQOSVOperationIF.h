// The configuration service's two operations on one end point.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

#include <list>

class IKLStream;
class IQOSVEndPointIF;

class IQOSVOperationIF {
public:
    virtual CKLString GetOperationName() const = 0;
    // Reads the named data sets; `out` receives the returned Data element. A well-formed SOAP fault
    // is no failure: 0 with `fault` set.
    virtual _KLECM_RESULT GetData(IQOSVEndPointIF& endPoint, const std::list<CKLString>& names, IKLStream& out,
                                  bool& fault) = 0;
    // Sends the stream's content; on success the stream holds the returned Data element.
    virtual _KLECM_RESULT SetData(IQOSVEndPointIF& endPoint, IKLStream& data, bool& fault) = 0;
    virtual bool IsSOAPFault() = 0;
    virtual CKLString GetLastSOAPFaultCode() = 0;
    virtual CKLString GetLastSOAPFaultSubCode() = 0;
    virtual ~IQOSVOperationIF() = default;
};
