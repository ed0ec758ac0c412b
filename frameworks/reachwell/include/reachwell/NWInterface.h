// A byte-stream transport over one TCP connection, driven by the run loop of the thread that opened it.
//
// Received bytes gather in a buffer as the loop reports the socket readable (up to 65,536 bytes per
// event); writes go out as far as the socket takes them and the rest waits for the socket to become
// writable. read() and write() spin the opening thread's run loop until they are done, the connection
// ends or `timeout()` seconds have passed since the call began; a time-out closes the input. Every
// failure answers -925.
#pragma once

#include <reachwell/Forward.h>
#include <reachwell/SCL2Transport.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class NWInterface : public SCL2Transport {
public:
    static constexpr int errorCode = -925;
    static constexpr std::size_t chunkSize = 65536;
    // Received bytes held at most; the socket is not read further until a reader takes some.
    static constexpr std::size_t maximumBuffered = 4 << 20;

    NWInterface();
    ~NWInterface() override;
    NWInterface(const NWInterface&) = delete;
    NWInterface& operator=(const NWInterface&) = delete;

    // Connects to a numeric IPv4 or IPv6 address or a host name: 0, or -925.
    virtual int openWithAddress(const std::string& address, std::uint16_t port);
    // Takes a connected (or connecting) socket over: 0, or -925 when it does not connect in time.
    virtual int openWithSocket(int socket);
    virtual void close();

    int read(std::uint8_t* buffer, std::size_t length) override;
    int write(const std::uint8_t* bytes, std::size_t length) override;

    std::chrono::seconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::seconds timeout) { m_timeout = timeout; }

    bool isInputOpen() const;
    bool isOutputOpen() const;
    // The object notifications about this interface carry.
    const platform::Value& identity() const { return m_identity; }

protected:
    // As read(), but ending at `deadline` on the clock instead of a time-out of its own.
    int readUntil(std::uint8_t* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline);
    void closeInput();
    void closeStreams();

private:
    void handleEvents(platform::RunLoop::Events events);
    void flushOutput();
    void updateInterest();

    std::chrono::seconds m_timeout { 300 };
    int m_socket = -1;
    bool m_connected = false;
    bool m_inputOpen = false;
    bool m_outputOpen = false;
    bool m_inputEnded = false;
    bool m_failed = false;
    mutable std::mutex m_lock;
    QBData m_inData;
    QBData m_outData;
    platform::NotifierHandle m_notifier;
    platform::RunLoop::Events m_interest = 0;
    platform::RunLoop* m_loop = nullptr;
    platform::Value m_identity;
};
