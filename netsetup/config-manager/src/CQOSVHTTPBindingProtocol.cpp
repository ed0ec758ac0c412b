// The configuration service's HTTP binding: request header and body out, status line, header
// lines and body in.
#include <netsetup/config-manager/CQOSVHTTPBindingProtocol.h>

#include "QOSVBindingSupport.h"

#include <netsetup/config-manager/CQOSVOperation.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/IKLStream.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kLineBuffer = 2048;

// The text without leading and trailing spaces and control characters.
CKLString trimmed(const CKLString& text)
{
    const char* begin = text;
    int length = text.GetLength();
    int start = 0;
    while (start < length && static_cast<unsigned char>(begin[start]) <= 0x20)
        ++start;
    int end = length;
    while (end > start && static_cast<unsigned char>(begin[end - 1]) <= 0x20)
        --end;
    return text.SubString(start, end - start);
}

bool isDecimal(const CKLString& text)
{
    if (text.GetLength() == 0 || text.GetLength() > 10)
        return false;
    const char* p = text;
    for (int i = 0; i < text.GetLength(); ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

// One to eight hexadecimal digits and nothing else (no chunk extensions).
bool parseChunkSize(const CKLString& text, unsigned int& size)
{
    size = 0;
    int length = text.GetLength();
    if (length == 0 || length > 8)
        return false;
    const char* p = text;
    for (int i = 0; i < length; ++i) {
        char c = p[i];
        unsigned int digit = c >= '0' && c <= '9'   ? static_cast<unsigned int>(c - '0')
                             : c >= 'a' && c <= 'f' ? static_cast<unsigned int>(c - 'a' + 10)
                             : c >= 'A' && c <= 'F' ? static_cast<unsigned int>(c - 'A' + 10)
                                                    : 16u;
        if (digit > 15)
            return false;
        size = size * 16 + digit;
    }
    return true;
}

[[noreturn]] void fail(_KLECM_RESULT result) { throw result; }

} // namespace

_KLECM_RESULT CQOSVHTTPBindingProtocol::ExecuteOperation(IQOSVEndPointIF& endPoint, IKLStream& request,
                                                         IKLStream& response, bool& fault)
{
    try {
        fault = false;
        IQOSVConnectionIF* connection = endPoint.GetConnection();
        if (!connection)
            return KLECM_RESULT_INTERNAL_ERROR;
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        openConnection(*connection);
        sendRequestMessage(*connection, request);
        recvResponseMessage(*connection, response);
        closeConnection(*connection);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CQOSVHTTPBindingProtocol::openConnection(IQOSVConnectionIF& connection) { QOSVBinding::open(connection); }

void CQOSVHTTPBindingProtocol::closeConnection(IQOSVConnectionIF& connection) { QOSVBinding::close(connection); }

void CQOSVHTTPBindingProtocol::sendRequestMessage(IQOSVConnectionIF& connection, IKLStream& request)
{
    sendHTTPHeader(connection, request.GetDataLength());
    sendSOAPMessage(connection, request);
}

void CQOSVHTTPBindingProtocol::sendHTTPHeader(IQOSVConnectionIF& connection, int length)
{
    char header[kLineBuffer];
    CKLString host = connection.GetWSAToHostName();
    int size = std::snprintf(header, sizeof header,
                             "POST /Norvo_WS_Config HTTP/1.1\r\nHost: %s\r\nContent-Type: application/soap+xml\r\n"
                             "Content-Length: %d\r\n\r\n",
                             static_cast<const char*>(host), length);
    if (size < 0 || size >= static_cast<int>(sizeof header))
        QOSVBinding::closeAndFail(connection, KLECM_RESULT_INTERNAL_ERROR);
    QOSVBinding::writeAll(connection, reinterpret_cast<const unsigned char*>(header), size, false);
}

void CQOSVHTTPBindingProtocol::sendSOAPMessage(IQOSVConnectionIF& connection, IKLStream& request)
{
    QOSVBinding::sendStream(connection, request);
}

void CQOSVHTTPBindingProtocol::recvResponseMessage(IQOSVConnectionIF& connection, IKLStream& response)
{
    bool chunked = false;
    int contentLength = -1;
    recvHTTPHeader(connection, chunked, contentLength);
    recvSOAPMessage(connection, response, chunked, contentLength);
}

bool CQOSVHTTPBindingProtocol::recvOnePrintableLine(IQOSVConnectionIF& connection, CKLString& line)
{
    line.Clear();
    unsigned char buffer[kLineBuffer];
    int used = 0;
    for (;;) {
        if (used == kLineBuffer) {
            connection.Close();
            return false;
        }
        int got = 0;
        bool end = false;
        if (connection.Read(buffer + used, 1, got, end) != KLECM_RESULT_SUCCESS || end || got != 1) {
            connection.Close();
            return false;
        }
        ++used;
        if (used >= 2 && buffer[used - 2] == '\r' && buffer[used - 1] == '\n')
            break;
    }
    int length = used - 2;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] < 0x20 || buffer[i] > 0x7E) {
            connection.Close();
            return false;
        }
    }
    line.Assign(buffer, length, KL_CHARSET_UTF8);
    return true;
}

void CQOSVHTTPBindingProtocol::recvHTTPHeader(IQOSVConnectionIF& connection, bool& chunked, int& contentLength)
{
    chunked = false;
    contentLength = -1;
    CKLString line;
    if (!recvOnePrintableLine(connection, line))
        fail(KLECM_RESULT_COMMUNICATION_ERROR);
    int first = line.Find(' ');
    int second = first < 0 ? -1 : line.Find(' ', first + 1);
    if (second < 0)
        fail(KLECM_RESULT_COMMUNICATION_ERROR);
    CKLString version = trimmed(line.SubString(0, first));
    CKLString status = trimmed(line.SubString(first + 1, second - first - 1));
    if (version.Find("HTTP/") != 0 || !version.SubString(5).IsNumeric() || !status.IsNumeric())
        fail(KLECM_RESULT_COMMUNICATION_ERROR);

    std::map<CKLString, CKLString> fields;
    for (int count = 0;; ++count) {
        if (!recvOnePrintableLine(connection, line))
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        if (line.GetLength() == 0)
            break;
        if (count >= kMaxHeaderLines)
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        int colon = line.Find(':');
        if (colon < 0)
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        CKLString name = trimmed(line.SubString(0, colon)).GetAsciiToLower();
        CKLString value = trimmed(line.SubString(colon + 1));
        auto found = fields.find(name);
        if (found == fields.end()) {
            fields[name] = value;
        } else {
            if (found->second.GetLength() + value.GetLength() > CQOSVOperation::kMaxResponseBytes)
                fail(KLECM_RESULT_COMMUNICATION_ERROR);
            found->second += ",";
            found->second += value;
        }
    }
    auto type = fields.find(CKLString("content-type"));
    if (type != fields.end() && type->second.CompareNoCase("application/soap+xml") != 0)
        fail(KLECM_RESULT_COMMUNICATION_ERROR);
    auto coding = fields.find(CKLString("transfer-encoding"));
    if (coding != fields.end()) {
        if (coding->second.CompareNoCase("chunked") != 0)
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        chunked = true;
        return;
    }
    auto length = fields.find(CKLString("content-length"));
    if (length != fields.end()) {
        // A length past what a response may hold is refused before anything is read.
        if (!isDecimal(length->second))
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        uint64_t announced = length->second.ToUInt64(0);
        if (announced == 0 || announced > static_cast<uint64_t>(CQOSVOperation::kMaxResponseBytes))
            fail(KLECM_RESULT_COMMUNICATION_ERROR);
        contentLength = static_cast<int>(announced);
    }
}

void CQOSVHTTPBindingProtocol::recvSOAPMessage(IQOSVConnectionIF& connection, IKLStream& response, bool chunked,
                                               int contentLength)
{
    response.Clear();
    response.Open(KL_OPEN_MODE_READWRITE_NEW);
    unsigned char piece[QOSVBinding::kPiece];
    int total = 0;
    // Reads up to `count` bytes into the response; false once the connection ends the message.
    auto readPiece = [&](int count, int& got) {
        bool end = false;
        got = 0;
        _KLECM_RESULT result = connection.Read(piece, count, got, end);
        if (result != KLECM_RESULT_SUCCESS) {
            response.Close();
            QOSVBinding::closeAndFail(connection, result);
        }
        if (got < 0 || got > count) {
            response.Close();
            QOSVBinding::closeAndFail(connection, KLECM_RESULT_COMMUNICATION_ERROR);
        }
        if (got > 0)
            response.Write(piece, got);
        total += got;
        return !end;
    };
    auto failWith = [&](_KLECM_RESULT result) {
        response.Close();
        fail(result);
    };
    if (chunked) {
        CKLString line;
        for (bool firstChunk = true;; firstChunk = false) {
            if (!firstChunk) {
                if (!recvOnePrintableLine(connection, line))
                    failWith(KLECM_RESULT_COMMUNICATION_ERROR);
                if (line.GetLength() != 0)
                    failWith(KLECM_RESULT_COMMUNICATION_ERROR);
            }
            if (!recvOnePrintableLine(connection, line))
                failWith(KLECM_RESULT_COMMUNICATION_ERROR);
            unsigned int size = 0;
            if (!parseChunkSize(line, size))
                failWith(KLECM_RESULT_COMMUNICATION_ERROR);
            if (size == 0)
                break;
            if (size > static_cast<unsigned int>(CQOSVOperation::kMaxResponseBytes - total))
                failWith(KLECM_RESULT_COMMUNICATION_ERROR);
            int remaining = static_cast<int>(size);
            while (remaining > 0) {
                int got = 0;
                bool more = readPiece(remaining < QOSVBinding::kPiece ? remaining : QOSVBinding::kPiece, got);
                remaining -= got;
                if (!more) {
                    response.Close();
                    return;
                }
            }
        }
    } else {
        for (;;) {
            if (contentLength >= 0 && total >= contentLength)
                break;
            int want = QOSVBinding::kPiece;
            if (contentLength >= 0 && contentLength - total < want)
                want = contentLength - total;
            if (contentLength < 0 && total >= CQOSVOperation::kMaxResponseBytes)
                failWith(KLECM_RESULT_COMMUNICATION_ERROR);
            int got = 0;
            if (!readPiece(want, got))
                break;
        }
    }
    response.Close();
}
