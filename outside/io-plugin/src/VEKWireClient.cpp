/*
 * Parses a loopback endpoint, holds one TCP connection to it and trades one framed request for one
 * framed answer at a time. A request is sent whole by sendAll, then received bytes gather in
 * m_pending until takeFrame cuts an answer from them; one deadline covers both halves. Failures of
 * a request pass through fail, which records the cause in m_failure and, unless the printer merely
 * refused, closes the socket. After that, requests report the recorded cause until connect
 * succeeds again. ioErrorOf maps the cause to the code for the I/O manager.
 */
#include <io-plugin/VEKWireClient.h>

#include <io-plugin/QELFilterInterface.h>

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

// from_chars stops at the first character that is no digit, so "250ms" gives 250. Zero, negative
// numbers, overflow and plain text all fall back to 5000.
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
    // Comparing the end pointer rejects trailing text such as "9100x". The range must be checked
    // before the cast to 16 bits below, which would turn 65536 into 0.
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
    m_failure = Failure::None;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_failure = Failure::NoAnswer;
        return false;
    }
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    if (inet_pton(AF_INET, endpoint.host.c_str(), &address.sin_addr) != 1
        || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        m_failure = Failure::NoAnswer;
        return false;
    }
    // Without this a small frame could be held back by the kernel while earlier data awaits its
    // acknowledgement.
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

// Returns nullopt so that a caller can record the failure and leave in one statement. A refusal is
// a complete answer, so the connection stays usable; after the other failures a late or partial
// answer could be taken for the reply to the next request, so the socket is closed.
std::nullopt_t VEKWireClient::fail(Failure failure)
{
    m_failure = failure;
    if (failure != Failure::Refused)
        disconnect();
    return std::nullopt;
}

VEKWireClient::Wait VEKWireClient::waitFor(short events, std::chrono::steady_clock::time_point deadline) const
{
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as expired. It is worked
        // out anew on each pass, so interrupted polls do not extend the deadline.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        pollfd entry { m_fd, events, 0 };
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return Wait::Ready;
        if (ready < 0 && errno != EINTR)
            return Wait::Failed;
    }
}

// A printer that stops taking data is no reason to wait for ever: the send ends with the reply time-out.
bool VEKWireClient::sendAll(const std::string& frame, std::chrono::steady_clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // The socket itself is blocking; MSG_DONTWAIT makes a full send buffer report EAGAIN, so
        // the wait happens in waitFor under the deadline. MSG_NOSIGNAL turns a closed peer into an
        // error instead of a SIGPIPE.
        ssize_t wrote = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait wait = waitFor(POLLOUT, deadline);
            if (wait == Wait::Ready)
                continue;
            fail(wait == Wait::TimedOut ? Failure::NoAnswer : Failure::ConnectionLost);
            return false;
        }
        if (wrote <= 0) {
            fail(Failure::ConnectionLost);
            return false;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

std::optional<std::string> VEKWireClient::request(vekwire::Operation operation, std::string_view payload)
{
    if (m_fd < 0)
        return fail(m_failure == Failure::None ? Failure::ConnectionLost : m_failure);
    m_failure = Failure::None;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyTimeoutMs());
    if (!sendAll(vekwire::encodeFrame(operation, payload), deadline))
        return std::nullopt;
    for (;;) {
        bool malformed = false;
        // Tried before waiting, because the bytes already received may complete a frame. No answer
        // with malformed still false means that more bytes are needed.
        if (auto answer = vekwire::takeFrame(m_pending, malformed)) {
            if (answer->code == vekwire::Failed)
                return fail(Failure::Refused);
            if (answer->code != vekwire::Done)
                return fail(Failure::UnreadableAnswer);
            return std::move(answer->payload);
        }
        if (malformed)
            return fail(Failure::UnreadableAnswer);
        const Wait wait = waitFor(POLLIN, deadline);
        if (wait == Wait::TimedOut)
            return fail(Failure::NoAnswer);
        char chunk[4096];
        // Stays -1 when the poll itself failed, which leads to the same branch as a failed recv.
        ssize_t got = -1;
        if (wait == Wait::Ready) {
            do
                got = ::recv(m_fd, chunk, sizeof chunk, 0);
            while (got < 0 && errno == EINTR);
        }
        // An answer that ends with the connection was cut short.
        if (got <= 0)
            return fail(m_pending.empty() ? Failure::ConnectionLost : Failure::UnreadableAnswer);
        m_pending.append(chunk, static_cast<std::size_t>(got));
    }
}

std::int32_t ioErrorOf(VEKWireClient::Failure failure)
{
    switch (failure) {
    case VEKWireClient::Failure::NoAnswer: return kVEKIOErrorNoAnswer;
    case VEKWireClient::Failure::ConnectionLost: return kVEKIOErrorConnectionLost;
    case VEKWireClient::Failure::UnreadableAnswer: return kVEKIOErrorUnreadableAnswer;
    case VEKWireClient::Failure::Refused: return kVEKIOErrorRefused;
    case VEKWireClient::Failure::None: break;
    }
    return -1;
}

} // namespace vekplugin
