// The configuration service's TCP connection.
#include <netsetup/config-manager/CQOSVTCPConnection.h>

#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/EKLException.h>

#include <platform/core/Clock.h>

#include <cstdio>
#include <poll.h>

CQOSVTCPConnection::CQOSVTCPConnection(const CKLSocketAddress& peer) : m_peer(peer) {}

CQOSVTCPConnection::~CQOSVTCPConnection()
{
    try {
        m_socket.Close();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

CKLString CQOSVTCPConnection::GetConnectionID() const
{
    char text[64];
    std::snprintf(text, sizeof text, "IJCPv1:TCP:%p", static_cast<const void*>(this));
    return CKLString(text);
}

CKLString CQOSVTCPConnection::GetWSAToHostName() const
{
    char port[16];
    std::snprintf(port, sizeof port, ":%d", m_peer.GetPort());
    CKLString host = m_peer.GetAddress();
    host += port;
    return host;
}

void CQOSVTCPConnection::SetTimeouts(int connectMilliseconds, int exchangeMilliseconds)
{
    m_connectTimeout = connectMilliseconds > 0 ? connectMilliseconds : kDefaultConnectTimeout;
    m_exchangeTimeout = exchangeMilliseconds > 0 ? exchangeMilliseconds : kDefaultExchangeTimeout;
}

_KLECM_RESULT CQOSVTCPConnection::Open()
{
    _KLECM_RESULT closed = Close();
    if (closed != KLECM_RESULT_SUCCESS)
        return closed;
    try {
        if (m_aborted)
            return KLECM_RESULT_STOPPED;
        m_deadline = platform::Clock::current().deadlineAfter(std::chrono::milliseconds(m_exchangeTimeout));
        m_socket.Open(KL_PROTOCOL_TCP);
        m_socket.Connect(m_peer, m_connectTimeout, &m_aborted);
        return KLECM_RESULT_SUCCESS;
    } catch (EKLTimeoutException* e) {
        e->Destroy();
        return KLECM_RESULT_TIMEOUT;
    } catch (EKLStopFunctionException* e) {
        e->Destroy();
        return KLECM_RESULT_STOPPED;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CQOSVTCPConnection::Close()
{
    try {
        m_socket.Close();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CQOSVTCPConnection::Write(const unsigned char* bytes, int size, int& written, bool endOfMessage)
{
    (void)endOfMessage;
    written = 0;
    if (!bytes || size <= 0)
        return KLECM_RESULT_INVALID_PARAMETER;
    if (!m_socket.IsOpen())
        return KLECM_RESULT_NOT_INITIALIZED;
    try {
        m_socket.Send(bytes, size);
        written = size;
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CQOSVTCPConnection::Read(unsigned char* buffer, int size, int& read, bool& endOfMessage)
{
    read = 0;
    if (!buffer || size <= 0)
        return KLECM_RESULT_INVALID_PARAMETER;
    if (!m_socket.IsOpen())
        return KLECM_RESULT_NOT_INITIALIZED;
    endOfMessage = false;
    try {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - platform::Clock::current().now());
        long long wait = left.count() < kReadTimeout ? left.count() : kReadTimeout;
        if (wait <= 0)
            return KLECM_RESULT_INTERNAL_ERROR;
        int ready = CKLStdCLib::WaitEvents(m_socket.GetDescriptor(), POLLIN, static_cast<int>(wait), &m_aborted);
        if (ready == -2)
            return KLECM_RESULT_STOPPED;
        if (ready == 0)
            return KLECM_RESULT_INTERNAL_ERROR;
        if (ready < 0)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        read = m_socket.Recv(buffer, size);
        return KLECM_RESULT_SUCCESS;
    } catch (EKLOpenException* e) {
        e->Destroy();
        return KLECM_RESULT_INTERNAL_ERROR;
    } catch (EKLTimeoutException* e) {
        e->Destroy();
        return KLECM_RESULT_INTERNAL_ERROR;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}
