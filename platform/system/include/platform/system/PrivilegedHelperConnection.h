// A connection to a privileged helper service: requests with text arguments and the sender's external
// authorization form, one reply each.
//
// The service listens on a Unix socket named after it (socketPathForService(), a system path under the
// system root). Each message is one line of JSON: a request {"command", "arguments", "authorization"
// (Base64)}, a reply a dictionary that holds "error" ({"domain", "code", "message"}) when the command
// failed. Requests go out one at a time in the order sent, on the connection's own serial queue, and every
// reply handler runs there. When the service cannot be reached or the socket breaks, the waiting request
// gets an error of errorDomain and the invalidation handler runs once; the connection is then dead. A
// service that closed the socket between two requests (it ended and may be started again) is connected
// afresh for the next request instead.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrivilegedHelperConnection : public std::enable_shared_from_this<PrivilegedHelperConnection> {
public:
    static constexpr std::string_view errorDomain = "platform.privileged-helper";
    enum ErrorCode : std::int64_t {
        Unreachable = 1,     // no service listens there
        ConnectionBroken = 2, // the socket closed before the reply
        BadReply = 3,         // not a JSON dictionary, or too long
        Invalidated = 4,      // the connection was invalidated before the request went out
    };
    static constexpr std::size_t maximumMessageSize = 1 << 20;

    using Reply = std::function<void(Expected<Value> reply)>;

    // "/var/run/<service>.socket".
    static std::string socketPathForService(std::string_view service);

    static std::shared_ptr<PrivilegedHelperConnection> create(std::string service);
    ~PrivilegedHelperConnection();

    const std::string& service() const { return m_service; }
    void setInvalidationHandler(std::function<void()> handler);

    // Sends the request on the connection's queue. A reply that carries "error" still reaches `reply` as
    // a value; replyError() reads it.
    void send(std::string command, std::vector<std::string> arguments, std::vector<std::uint8_t> authorization, Reply reply);
    void invalidate();
    bool isValid() const;

    // The error a reply carries, if any.
    static std::optional<Error> replyError(const Value& reply);
    static Value errorReply(const Error& error);

    struct State;

private:
    explicit PrivilegedHelperConnection(std::string service);

    std::string m_service;
    std::shared_ptr<State> m_state;
};

} // namespace platform
