// The configuration service over HTTP/1.1: one POST to /Norvo_WS_Config per exchange, the answer
// read with Content-Length or chunked coding. Plain HTTP is what the devices speak.
//
// One exchange at a time per binding (its own lock). Reading outside input is bounded: lines of
// 2046 characters, at most kMaxHeaderLines header lines, and a body of at most
// CQOSVOperation::kMaxResponseBytes whatever the length field or the chunks announce.
#pragma once

#include <netsetup/config-manager/IQOSVBindingProtocolIF.h>
#include <netsetup/core/CKLThreadSync.h>

class IQOSVConnectionIF;

class CQOSVHTTPBindingProtocol : public IQOSVBindingProtocolIF {
public:
    static constexpr int kMaxHeaderLines = 128;

    CQOSVHTTPBindingProtocol() = default;
    ~CQOSVHTTPBindingProtocol() override = default;

    CKLString GetBindingProtocolName() const override { return CKLString("IJCPv1:HTTP:TCP"); }
    bool IsSupportWSAMessaging() const override { return true; }
    _KLECM_RESULT ExecuteOperation(IQOSVEndPointIF& endPoint, IKLStream& request, IKLStream& response,
                                   bool& fault) override;

    // Reads one line of printable ASCII ended by CR LF; false (connection closed) otherwise.
    bool recvOnePrintableLine(IQOSVConnectionIF& connection, CKLString& line);

protected:
    virtual void openConnection(IQOSVConnectionIF& connection);
    virtual void sendRequestMessage(IQOSVConnectionIF& connection, IKLStream& request);
    virtual void sendHTTPHeader(IQOSVConnectionIF& connection, int length);
    virtual void sendSOAPMessage(IQOSVConnectionIF& connection, IKLStream& request);
    virtual void recvResponseMessage(IQOSVConnectionIF& connection, IKLStream& response);
    virtual void recvHTTPHeader(IQOSVConnectionIF& connection, bool& chunked, int& contentLength);
    virtual void recvSOAPMessage(IQOSVConnectionIF& connection, IKLStream& response, bool chunked,
                                 int contentLength);
    virtual void closeConnection(IQOSVConnectionIF& connection);

private:
    CKLThreadSync m_sync;
};
