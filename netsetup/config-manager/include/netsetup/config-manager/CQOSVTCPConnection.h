// The TCP byte connection of the configuration service's HTTP end point: a device address and
// port, opened and closed for each exchange.
//
// The connect has a time-out of its own, every exchange (Open to the last Read) a deadline, and
// Abort from another thread ends a connect or a wait within a poll slice; all read the engine
// clock. Abort is the only call meant for another thread.
#pragma once

#include <netsetup/config-manager/IQOSVConnectionIF.h>
#include <netsetup/core/CKLSocket.h>
#include <netsetup/core/CKLSocketAddress.h>

#include <atomic>
#include <chrono>

class CQOSVTCPConnection : public IQOSVConnectionIF {
public:
    static constexpr int kReadTimeout = 30000;
    static constexpr int kDefaultConnectTimeout = 30000;
    static constexpr int kDefaultExchangeTimeout = 120000;

    explicit CQOSVTCPConnection(const CKLSocketAddress& peer);
    ~CQOSVTCPConnection() override;

    CKLString GetConnectionName() const override { return CKLString("IJCPv1:TCP"); }
    CKLString GetConnectionID() const override;
    CKLString GetWSAToHostName() const override;
    // Closes first, then connects; 10 when the connect time runs out, 17 when aborted.
    _KLECM_RESULT Open() override;
    _KLECM_RESULT Close() override;
    _KLECM_RESULT Write(const unsigned char* bytes, int size, int& written, bool endOfMessage) override;
    // 15 after 30 s without data, once the exchange deadline has passed, or when the peer closed.
    _KLECM_RESULT Read(unsigned char* buffer, int size, int& read, bool& endOfMessage) override;
    void Destroy() override { delete this; }

    void SetTimeouts(int connectMilliseconds, int exchangeMilliseconds);
    // Ends the running connect or wait; later calls fail until the object is gone.
    void Abort() { m_aborted = true; }

private:
    CKLSocket m_socket;
    CKLSocketAddress m_peer;
    int m_connectTimeout = kDefaultConnectTimeout;
    int m_exchangeTimeout = kDefaultExchangeTimeout;
    std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_aborted{false};
};
