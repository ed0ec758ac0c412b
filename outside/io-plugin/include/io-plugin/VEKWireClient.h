// One TCP connection of the stand-in plug-in to a simulated printer, speaking the wire protocol of
// VEKWire.h. Only loopback hosts are accepted: the stand-in never reaches beyond this machine.
#pragma once

#include <io-plugin/VEKWire.h>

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
    VEKWireClient() = default;
    ~VEKWireClient();
    VEKWireClient(const VEKWireClient&) = delete;
    VEKWireClient& operator=(const VEKWireClient&) = delete;

    bool connect(const Endpoint& endpoint);
    void disconnect();
    bool isConnected() const { return m_fd >= 0; }

    // Sends one request and waits for its answer; nullopt when the connection fails, the printer does not
    // answer within the reply time-out ($VEKP_REPLY_TIMEOUT_MS, default 5000) or answers Failed.
    // A time-out drops the connection, since a late answer would be taken for the next request's.
    std::optional<std::string> request(vekwire::Operation operation, std::string_view payload = {});

private:
    bool readSome(std::string& buffer, int timeoutMs);

    int m_fd = -1;
    std::string m_pending;
};

} // namespace vekplugin
