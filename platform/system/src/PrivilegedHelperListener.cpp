#include <platform/system/PrivilegedHelperListener.h>

#include <platform/system/PrivilegedHelperConnection.h>

#include <platform/core/Base64.h>
#include <platform/core/Json.h>
#include <platform/core/SystemRoot.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

struct PrivilegedHelperListener::Client {
    int fd = -1;
    NotifierHandle notifier;
    std::string buffered;
    ucred peer {};
};

namespace {

Error listenError(const std::string& message)
{
    return Error(std::string(PrivilegedHelperConnection::errorDomain), PrivilegedHelperConnection::Unreachable, message);
}

Error badRequest(const std::string& message)
{
    return Error(std::string(PrivilegedHelperConnection::errorDomain), PrivilegedHelperConnection::BadReply, message);
}

void writeLine(int fd, const Value& reply)
{
    auto line = Json::write(reply);
    if (!line)
        return;
    std::string data = line.value() + "\n";
    std::string_view rest(data);
    while (!rest.empty()) {
        ssize_t written = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

PrivilegedHelperListener::PrivilegedHelperListener() = default;

PrivilegedHelperListener::~PrivilegedHelperListener()
{
    while (!m_clients.empty())
        drop(m_clients.begin()->first);
    m_notifier.cancel();
    if (m_fd >= 0) {
        ::close(m_fd);
        std::error_code error;
        std::filesystem::remove(m_path, error);
    }
}

Expected<void> PrivilegedHelperListener::listen(const std::string& service, RunLoop& loop, Handler handler)
{
    if (m_fd >= 0)
        return listenError("already listening");
    m_path = SystemRoot::resolve(PrivilegedHelperConnection::socketPathForService(service)).string();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (m_path.size() >= sizeof address.sun_path)
        return listenError("socket path too long: " + m_path);
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), error);
    std::filesystem::remove(m_path, error);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Error::posix(errno, "socket");
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        int saved = errno;
        ::close(fd);
        return Error::posix(saved, "listen on " + m_path);
    }
    // Every user may connect; each request is judged by the sender's own rights.
    ::chmod(m_path.c_str(), 0666);
    m_fd = fd;
    m_loop = &loop;
    m_handler = std::move(handler);
    m_notifier = loop.addNotifier(m_fd, RunLoop::Readable, [this](RunLoop::Events) { accept(); });
    return {};
}

void PrivilegedHelperListener::accept()
{
    int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    auto client = std::make_shared<Client>();
    client->fd = fd;
    socklen_t length = sizeof client->peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &client->peer, &length) != 0) {
        ::close(fd);
        return;
    }
    client->notifier = m_loop->addNotifier(fd, RunLoop::Readable, [this, fd](RunLoop::Events) { read(fd); });
    m_clients[fd] = client;
}

void PrivilegedHelperListener::read(int fd)
{
    auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    auto client = found->second;
    char chunk[4096];
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got <= 0)
        return drop(fd);
    client->buffered.append(chunk, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = client->buffered.find('\n')) != std::string::npos) {
        auto request = parseRequest(std::string_view(client->buffered).substr(0, end));
        client->buffered.erase(0, end + 1);
        if (!request) {
            writeLine(fd, PrivilegedHelperConnection::errorReply(badRequest("not a request")));
            return drop(fd);
        }
        request->process = client->peer.pid;
        request->user = client->peer.uid;
        writeLine(fd, m_handler(*request));
        if (m_clients.find(fd) == m_clients.end())
            return;
    }
    if (client->buffered.size() > PrivilegedHelperConnection::maximumMessageSize) {
        writeLine(fd, PrivilegedHelperConnection::errorReply(badRequest("request too long")));
        drop(fd);
    }
}

std::optional<PrivilegedHelperListener::Request> PrivilegedHelperListener::parseRequest(std::string_view line)
{
    auto parsed = Json::parse(line);
    if (!parsed || !parsed->isDictionary() || !parsed->get("command").isString() || !parsed->get("arguments").isArray()
        || !parsed->get("authorization").isString())
        return std::nullopt;
    Request request;
    request.command = parsed->get("command").asString();
    for (auto& argument : parsed->get("arguments").asArray()) {
        if (!argument.isString())
            return std::nullopt;
        request.arguments.push_back(argument.asString());
    }
    request.authorization = Base64::decode(parsed->get("authorization").asString());
    return request;
}

void PrivilegedHelperListener::drop(int fd)
{
    auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    found->second->notifier.cancel();
    ::close(fd);
    m_clients.erase(found);
}

} // namespace platform
