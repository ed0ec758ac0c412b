// The configuration service over a USB channel: the request after the device's own text header
// "WSDConfigReq:Operation" ESC CR LF, the answer after "WSDRes:" status ESC CR LF, the message
// ends where the connection says. All USB exchanges of the process run one at a time.
#pragma once

#include <netsetup/config-manager/IQOSVBindingProtocolIF.h>
#include <netsetup/core/CKLThreadSync.h>

class IQOSVConnectionIF;

class CQOSVUSBBindingProtocol : public IQOSVBindingProtocolIF {
public:
    CQOSVUSBBindingProtocol() = default;
    ~CQOSVUSBBindingProtocol() override = default;

    CKLString GetBindingProtocolName() const override { return CKLString("IJCPv1:USB"); }
    bool IsSupportWSAMessaging() const override { return false; }
    // `fault` is set when the reply status is not "000"; the body is read all the same.
    _KLECM_RESULT ExecuteOperation(IQOSVEndPointIF& endPoint, IKLStream& request, IKLStream& response,
                                   bool& fault) override;

protected:
    virtual void openConnection(IQOSVConnectionIF& connection);
    virtual void sendRequestMessage(IQOSVConnectionIF& connection, IKLStream& request);
    virtual void sendUSBHeader(IQOSVConnectionIF& connection);
    virtual void sendSOAPMessage(IQOSVConnectionIF& connection, IKLStream& request);
    virtual void recvResponseMessage(IQOSVConnectionIF& connection, IKLStream& response, bool& fault);
    virtual void recvUSBHeader(IQOSVConnectionIF& connection, bool& fault);
    virtual void recvSOAPMessage(IQOSVConnectionIF& connection, IKLStream& response);
    virtual void closeConnection(IQOSVConnectionIF& connection);

private:
    static CKLThreadSync m_OperationSync;
};
