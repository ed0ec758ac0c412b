#include <platform/system/PrivilegedHelperConnection.h>

#include <platform/core/Base64.h>
#include <platform/core/Dispatch.h>
#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

struct PrivilegedHelperConnection::State {
    std::mutex mutex;
    int fd = -1;
    bool valid = true;
    std::function<void()> invalidationHandler;
    std::shared_ptr<DispatchQueue> queue;
    std::string buffered;

    ~State()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Marks the connection dead and runs the handler once, outside the lock.
    void invalidate()
    {
        std::function<void()> handler;
        {
            std::lock_guard lock(mutex);
            if (!valid)
                return;
            valid = false;
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
            handler = std::move(invalidationHandler);
            invalidationHandler = nullptr;
        }
        if (handler)
            handler();
    }
};

namespace {

Error connectionError(std::int64_t code, const std::string& message)
{
    return Error(std::string(PrivilegedHelperConnection::errorDomain), code, message);
}

Expected<int> connectTo(const std::string& service)
{
    auto path = SystemRoot::resolve(PrivilegedHelperConnection::socketPathForService(service)).string();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return connectionError(PrivilegedHelperConnection::Unreachable, "socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Error::posix(errno, "socket");
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        ::close(fd);
        return connectionError(PrivilegedHelperConnection::Unreachable,
            "cannot reach " + service + ": " + std::strerror(error));
    }
    return fd;
}

bool peerHasClosed(int fd)
{
    pollfd watched { fd, POLLIN | POLLRDHUP, 0 };
    if (::poll(&watched, 1, 0) <= 0)
        return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string PrivilegedHelperConnection::socketPathForService(std::string_view service)
{
    return "/var/run/" + std::string(service) + ".socket";
}

PrivilegedHelperConnection::PrivilegedHelperConnection(std::string service)
    : m_service(std::move(service))
    , m_state(std::make_shared<State>())
{
    m_state->queue = DispatchQueue::createSerial("privileged-helper." + m_service);
}

std::shared_ptr<PrivilegedHelperConnection> PrivilegedHelperConnection::create(std::string service)
{
    return std::shared_ptr<PrivilegedHelperConnection>(new PrivilegedHelperConnection(std::move(service)));
}

PrivilegedHelperConnection::~PrivilegedHelperConnection()
{
    // Requests already queued still get their replies (an error once the socket is shut).
    std::lock_guard lock(m_state->mutex);
    m_state->invalidationHandler = nullptr;
    m_state->valid = false;
    if (m_state->fd >= 0)
        ::shutdown(m_state->fd, SHUT_RDWR);
}

void PrivilegedHelperConnection::setInvalidationHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_state->mutex);
    m_state->invalidationHandler = std::move(handler);
}

void PrivilegedHelperConnection::invalidate()
{
    m_state->invalidate();
}

bool PrivilegedHelperConnection::isValid() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->valid;
}

void PrivilegedHelperConnection::send(std::string command, std::vector<std::string> arguments,
    std::vector<std::uint8_t> authorization, Reply reply)
{
    auto state = m_state;
    auto service = m_service;
    state->queue->async([state, service, command = std::move(command), arguments = std::move(arguments),
                            authorization = std::move(authorization), reply = std::move(reply)]() {
        auto answer = [&](Expected<Value> result) {
            if (reply)
                reply(std::move(result));
        };
        int fd;
        {
            std::lock_guard lock(state->mutex);
            if (!state->valid)
                return answer(connectionError(Invalidated, "the connection was invalidated"));
            // A service that ended between two requests is reached afresh, as a service started on
            // demand would be: nothing of this request has gone out yet.
            if (state->fd >= 0 && state->buffered.empty() && peerHasClosed(state->fd)) {
                ::close(state->fd);
                state->fd = -1;
            }
            fd = state->fd;
        }
        if (fd < 0) {
            auto connected = connectTo(service);
            if (!connected) {
                state->invalidate();
                return answer(connected.error());
            }
            std::lock_guard lock(state->mutex);
            state->fd = fd = connected.value();
        }
        Value::Array argumentValues(arguments.begin(), arguments.end());
        Value request = Value::dictionary({ { "command", command }, { "arguments", Value::array(std::move(argumentValues)) },
            { "authorization", Base64::encode(authorization) } });
        auto line = Json::write(request);
        if (!line)
            return answer(line.error());
        if (!writeAll(fd, line.value() + "\n")) {
            state->invalidate();
            return answer(connectionError(ConnectionBroken, "the helper closed the connection"));
        }
        std::string& buffered = state->buffered;
        std::size_t end;
        while ((end = buffered.find('\n')) == std::string::npos) {
            if (buffered.size() > maximumMessageSize) {
                state->invalidate();
                return answer(connectionError(BadReply, "the helper's reply is too long"));
            }
            char chunk[4096];
            ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                state->invalidate();
                return answer(connectionError(ConnectionBroken, "the helper closed the connection"));
            }
            buffered.append(chunk, static_cast<std::size_t>(got));
        }
        auto parsed = Json::parse(std::string_view(buffered).substr(0, end));
        buffered.erase(0, end + 1);
        if (!parsed || !parsed->isDictionary()) {
            state->invalidate();
            return answer(connectionError(BadReply, "the helper's reply is not a dictionary"));
        }
        answer(parsed.value());
    });
}

std::optional<Error> PrivilegedHelperConnection::replyError(const Value& reply)
{
    auto error = reply.get("error");
    if (!error.isDictionary())
        return std::nullopt;
    return Error(error.get("domain").toString(), error.get("code").toInteger(), error.get("message").toString());
}

Value PrivilegedHelperConnection::errorReply(const Error& error)
{
    return Value::dictionary({ { "error",
        Value::dictionary({ { "domain", error.domain() }, { "code", error.code() }, { "message", error.message() } }) } });
}

} // namespace platform
