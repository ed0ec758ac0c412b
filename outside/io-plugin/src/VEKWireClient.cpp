#include <io-plugin/VEKWireClient.h>

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vekplugin {

namespace {

int replyTimeoutMs()
{
    if (const char* text = std::getenv("VEKP_REPLY_TIMEOUT_MS")) {
        int value = 0;
        auto end = text + std::char_traits<char>::length(text);
        if (std::from_chars(text, end, value).ec == std::errc() && value > 0)
            return value;
    }
    return 5000;
}

} // namespace

std::optional<Endpoint> parseEndpoint(std::string_view text)
{
    constexpr std::string_view scheme = "vekp://";
    if (text.starts_with(scheme))
        text.remove_prefix(scheme.size());
    if (auto slash = text.find('/'); slash != std::string_view::npos)
        text = text.substr(0, slash);
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string host(text.substr(0, colon));
    auto portText = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    if (host == "localhost")
        host = "127.0.0.1";
    in_addr address {};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127)
        return std::nullopt;
    return Endpoint { host, static_cast<std::uint16_t>(port) };
}

VEKWireClient::~VEKWireClient()
{
    disconnect();
}

bool VEKWireClient::connect(const Endpoint& endpoint)
{
    disconnect();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    if (inet_pton(AF_INET, endpoint.host.c_str(), &address.sin_addr) != 1
        || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_fd = fd;
    m_pending.clear();
    return true;
}

void VEKWireClient::disconnect()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

bool VEKWireClient::readSome(std::string& buffer, int timeoutMs)
{
    pollfd entry { m_fd, POLLIN, 0 };
    int ready = 0;
    do
        ready = ::poll(&entry, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    char chunk[4096];
    ssize_t got = 0;
    do
        got = ::recv(m_fd, chunk, sizeof chunk, 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::optional<std::string> VEKWireClient::request(vekwire::Operation operation, std::string_view payload)
{
    if (m_fd < 0)
        return std::nullopt;
    std::string frame = vekwire::encodeFrame(operation, payload);
    std::size_t sent = 0;
    while (sent < frame.size()) {
        ssize_t wrote = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            disconnect();
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    const int timeoutMs = replyTimeoutMs();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool malformed = false;
        if (auto answer = vekwire::takeFrame(m_pending, malformed)) {
            if (answer->code != vekwire::Done)
                return std::nullopt;
            return std::move(answer->payload);
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (malformed || left.count() <= 0 || !readSome(m_pending, static_cast<int>(left.count()))) {
            disconnect();
            return std::nullopt;
        }
    }
}

} // namespace vekplugin
