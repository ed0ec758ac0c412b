// Frames one SOAP exchange for a kind of connection (HTTP over TCP, or the device's USB header).
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class IKLStream;
class IQOSVEndPointIF;

class IQOSVBindingProtocolIF {
public:
    virtual CKLString GetBindingProtocolName() const = 0;
    virtual bool IsSupportWSAMessaging() const = 0;
    // Sends the finished request over the end point's connection and leaves the response body
    // (the envelope alone) in `response`. `fault` is set only where the framing reports one.
    virtual _KLECM_RESULT ExecuteOperation(IQOSVEndPointIF& endPoint, IKLStream& request, IKLStream& response,
                                           bool& fault) = 0;
    virtual ~IQOSVBindingProtocolIF() = default;
};
