// The service side of PrivilegedHelperConnection: listens on the service's socket and answers each
// request with the handler's reply, on a run loop.
//
// The handler is told the sending process (from the socket's peer credentials), so it can check that
// process's rights itself. Requests of one client are answered in order; a client whose line is not a
// JSON request dictionary, or longer than the connection's limit, gets an error reply and is dropped.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

class PrivilegedHelperListener {
public:
    struct Request {
        std::string command;
        std::vector<std::string> arguments;
        std::vector<std::uint8_t> authorization;
        pid_t process = 0;
        uid_t user = 0;
    };
    // Returns the reply dictionary (PrivilegedHelperConnection::errorReply for a failure).
    using Handler = std::function<Value(const Request&)>;

    PrivilegedHelperListener();
    ~PrivilegedHelperListener();
    PrivilegedHelperListener(const PrivilegedHelperListener&) = delete;
    PrivilegedHelperListener& operator=(const PrivilegedHelperListener&) = delete;

    // One request line as a request (without its sender); nothing when it is not a request dictionary
    // with a text command, text arguments and a Base64 authorization.
    static std::optional<Request> parseRequest(std::string_view line);

    // Binds the service's socket (replacing a stale one) and serves on `loop`.
    Expected<void> listen(const std::string& service, RunLoop& loop, Handler handler);
    const std::string& socketPath() const { return m_path; }

    struct Client;

private:
    void accept();
    void read(int fd);
    void drop(int fd);

    int m_fd = -1;
    std::string m_path;
    Handler m_handler;
    NotifierHandle m_notifier;
    RunLoop* m_loop = nullptr;
    std::map<int, std::shared_ptr<Client>> m_clients;
};

} // namespace platform
