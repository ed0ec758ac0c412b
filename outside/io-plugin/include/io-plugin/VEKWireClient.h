// One TCP connection of the stand-in plug-in to a simulated printer, speaking the wire protocol of
// VEKWire.h. Only loopback hosts are accepted: the stand-in never reaches beyond this machine.
#pragma once

#include <io-plugin/VEKWire.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vekplugin {

struct Endpoint {
    std::string host;
    std::uint16_t port = 0;
};

// "vekp://127.0.0.1:6001", "127.0.0.1:6001" or "localhost:6001"; nullopt for anything else, also for a
// host that is not on the loopback interface.
std::optional<Endpoint> parseEndpoint(std::string_view text);

class VEKWireClient {
public:
    // Why the last connect or request failed.
    enum class Failure {
        None,
        NoAnswer,         // nothing listens, or the printer took or answered nothing within the reply time-out
        ConnectionLost,   // the printer ended the connection between two answers
        UnreadableAnswer, // an answer that is no frame of the protocol, or cut short
        Refused,          // the printer answered Failed
    };

    VEKWireClient() = default;
    ~VEKWireClient();
    VEKWireClient(const VEKWireClient&) = delete;
    VEKWireClient& operator=(const VEKWireClient&) = delete;

    bool connect(const Endpoint& endpoint);
    void disconnect();
    bool isConnected() const { return m_fd >= 0; }

    // Sends one request and waits for its answer; nullopt when the connection fails, the printer does not
    // take the request or answer it within the reply time-out ($VEKP_REPLY_TIMEOUT_MS, default 5000) or
    // answers Failed. Any failure but Failed drops the connection, since a late or broken answer would be
    // taken for the next request's.
    std::optional<std::string> request(vekwire::Operation operation, std::string_view payload = {});
    Failure lastFailure() const { return m_failure; }

private:
    enum class Wait { Ready, TimedOut, Failed };
    Wait waitFor(short events, std::chrono::steady_clock::time_point deadline) const;
    bool sendAll(const std::string& frame, std::chrono::steady_clock::time_point deadline);
    std::nullopt_t fail(Failure failure);

    int m_fd = -1;
    Failure m_failure = Failure::None;
    std::string m_pending;
};

// What an operation of the plug-in's I/O interface answers for the failure (QELFilterInterface.h): -1 for
// none, which only a connection that never opened can show.
std::int32_t ioErrorOf(VEKWireClient::Failure failure);

} // namespace vekplugin
