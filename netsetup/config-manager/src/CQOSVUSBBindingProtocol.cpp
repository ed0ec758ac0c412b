// The configuration service's USB binding: the device's text header, then the envelope.
#include <netsetup/config-manager/CQOSVUSBBindingProtocol.h>

#include "QOSVBindingSupport.h"

#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/IKLStream.h>

#include <cstring>

CKLThreadSync CQOSVUSBBindingProtocol::m_OperationSync;

namespace {

constexpr int kHeaderBuffer = 2048;
// Reads in a row that deliver nothing and do not end the message before the device counts as gone.
constexpr int kMaxEmptyReads = 1000;
const unsigned char kTerminator[3] = {0x1B, 0x0D, 0x0A};

} // namespace

_KLECM_RESULT CQOSVUSBBindingProtocol::ExecuteOperation(IQOSVEndPointIF& endPoint, IKLStream& request,
                                                        IKLStream& response, bool& fault)
{
    try {
        fault = false;
        IQOSVConnectionIF* connection = endPoint.GetConnection();
        if (!connection)
            return KLECM_RESULT_INTERNAL_ERROR;
        CKLThreadLock lock(&m_OperationSync);
        if (!lock.Lock())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        openConnection(*connection);
        sendRequestMessage(*connection, request);
        recvResponseMessage(*connection, response, fault);
        closeConnection(*connection);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CQOSVUSBBindingProtocol::openConnection(IQOSVConnectionIF& connection) { QOSVBinding::open(connection); }

void CQOSVUSBBindingProtocol::closeConnection(IQOSVConnectionIF& connection) { QOSVBinding::close(connection); }

void CQOSVUSBBindingProtocol::sendRequestMessage(IQOSVConnectionIF& connection, IKLStream& request)
{
    sendUSBHeader(connection);
    sendSOAPMessage(connection, request);
}

void CQOSVUSBBindingProtocol::sendUSBHeader(IQOSVConnectionIF& connection)
{
    unsigned char header[25];
    std::memcpy(header, "WSDConfigReq:Operation", 22);
    std::memcpy(header + 22, kTerminator, 3);
    QOSVBinding::writeAll(connection, header, sizeof header, false);
}

void CQOSVUSBBindingProtocol::sendSOAPMessage(IQOSVConnectionIF& connection, IKLStream& request)
{
    QOSVBinding::sendStream(connection, request);
}

void CQOSVUSBBindingProtocol::recvResponseMessage(IQOSVConnectionIF& connection, IKLStream& response, bool& fault)
{
    recvUSBHeader(connection, fault);
    recvSOAPMessage(connection, response);
}

void CQOSVUSBBindingProtocol::recvUSBHeader(IQOSVConnectionIF& connection, bool& fault)
{
    unsigned char buffer[kHeaderBuffer];
    int used = 0;
    for (int empty = 0;;) {
        if (used == kHeaderBuffer)
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_INTERNAL_ERROR);
        int got = 0;
        bool end = false;
        _KLECM_RESULT result = connection.Read(buffer + used, 1, got, end);
        if (result != KLECM_RESULT_SUCCESS)
            QOSVBinding::closeAndFail(connection, result);
        if (got == 1)
            ++used;
        else if (!end && ++empty > kMaxEmptyReads)
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_COMMUNICATION_ERROR);
        if (used >= 3 && std::memcmp(buffer + used - 3, kTerminator, 3) == 0)
            break;
        if (end)
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_INTERNAL_ERROR);
    }
    int textLength = used - 3;
    if (textLength < 7 || std::memcmp(buffer, "WSDRes:", 7) != 0)
        QOSVBinding::closeAndFail(connection, KLECM_RESULT_INTERNAL_ERROR);
    bool ok = textLength == 10 && std::memcmp(buffer + 7, "000", 3) == 0;
    fault = !ok;
}

void CQOSVUSBBindingProtocol::recvSOAPMessage(IQOSVConnectionIF& connection, IKLStream& response)
{
    response.Clear();
    response.Open(KL_OPEN_MODE_READWRITE_NEW);
    unsigned char piece[QOSVBinding::kPiece];
    int total = 0;
    for (int empty = 0;;) {
        int got = 0;
        bool end = false;
        _KLECM_RESULT result = connection.Read(piece, QOSVBinding::kPiece, got, end);
        if (result != KLECM_RESULT_SUCCESS || got < 0 || got > QOSVBinding::kPiece) {
            response.Close();
            QOSVBinding::closeAndFail(connection,
                                      result != KLECM_RESULT_SUCCESS ? result : KLECM_RESULT_COMMUNICATION_ERROR);
        }
        if (got > 0)
            response.Write(piece, got);
        total += got;
        if (end)
            break;
        if (got == 0 && ++empty > kMaxEmptyReads) {
            response.Close();
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_COMMUNICATION_ERROR);
        }
        // A device that never ends its message is cut off at what a response may hold.
        if (total > CQOSVOperation::kMaxResponseBytes) {
            response.Close();
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_COMMUNICATION_ERROR);
        }
    }
    response.Close();
}
