/*
 * Answers a framed printer protocol on a loopback TCP port with replies drawn from the fixture and
 * its responder. The run loop drives it after start: a readable listener leads to accept, which
 * registers a client, and a readable client leads to serve, which buffers bytes, cuts out whole
 * frames and sends what answer returns. While answer runs, m_current names the client being
 * served, because the End4 write and read operations share a command kept per connection.
 */
#include "VEKPModule.h"

#include <io-plugin/VEKWire.h>
#include <platform/core/Json.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

namespace {

std::string done(const std::string& payload)
{
    return vekwire::encodeFrame(vekwire::Done, payload);
}

// VEKWireClient reports this code as a refusal and keeps its connection open.
std::string failed()
{
    return vekwire::encodeFrame(vekwire::Failed, {});
}

// send may take only part of the bytes, hence the loop. Accepted sockets are blocking, so a full
// buffer makes send wait and EAGAIN needs no case here.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

VEKPModule::~VEKPModule()
{
    // Each notifier is cancelled before its descriptor is closed; otherwise the loop could go on
    // watching a number that the system has since given to another file.
    for (auto& [fd, client] : m_clients) {
        client->notifier.cancel();
        ::close(fd);
    }
    m_listenNotifier.cancel();
    if (m_listener >= 0)
        ::close(m_listener);
}

bool VEKPModule::start(platform::RunLoop& loop, std::uint16_t port)
{
    // Kept because accept registers each client with it later, so the loop must still exist
    // whenever a connection arrives.
    m_loop = &loop;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listener < 0)
        return false;
    int one = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t size = sizeof address;
    // With port 0 the system picks a free port, and getsockname reads the choice back so that
    // m_port holds the real number.
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::fprintf(stderr, "printer-sim: vekp: cannot listen: %s\n", std::strerror(errno));
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_listenNotifier = loop.addNotifier(m_listener, platform::RunLoop::Readable, [this](auto) { accept(); });
    return true;
}

void VEKPModule::accept()
{
    for (;;) {
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // The listener is non-blocking, so a connection that vanished before this call ends the
        // pass instead of stalling the loop.
        if (fd < 0)
            return;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        // The callback captures the descriptor and not the client, so serve looks the client up
        // again and does nothing once it has been dropped.
        client->notifier = m_loop->addNotifier(fd, platform::RunLoop::Readable, [this, fd](auto) { serve(fd); });
        m_clients[fd] = std::move(client);
        // Only one pending connection is taken per pass; the listener stays readable for the rest.
        return;
    }
}

// Destroys the Client, so a caller holding a reference to it must return at once. An unknown
// descriptor is ignored.
void VEKPModule::drop(int fd)
{
    auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    found->second->notifier.cancel();
    ::close(fd);
    m_clients.erase(found);
}

void VEKPModule::serve(int fd)
{
    auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    Client& client = *found->second;
    char chunk[4096];
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        drop(fd);
        return;
    }
    client.input.append(chunk, static_cast<std::size_t>(got));
    // One read may bring several frames or only part of one. Each whole frame is answered in
    // order, and the remainder waits in client.input for the next read.
    for (;;) {
        bool malformed = false;
        auto frame = vekwire::takeFrame(client.input, malformed);
        if (malformed) {
            drop(fd);
            return;
        }
        if (!frame)
            return;
        m_current = &client;
        auto reply = answer(frame->code, frame->payload);
        m_current = nullptr;
        // An empty reply means silence: nothing is sent, the connection stays open, and the other
        // end runs into its own time-out.
        if (reply && !sendAll(fd, *reply)) {
            drop(fd);
            return;
        }
    }
}

// Has three outcomes: a Done frame, a Failed frame, or nullopt when the responder gives no reply
// and the request is to stay unanswered.
std::optional<std::string> VEKPModule::answer(std::uint8_t operation, const std::string& payload)
{
    const auto& fixture = m_responder.fixture();
    switch (operation) {
    case vekwire::Describe: {
        auto json = platform::Json::write(fixture.description);
        return json ? done(json.value()) : failed();
    }
    case vekwire::Info: {
        std::string words;
        // Three 16-bit words, low byte first, make six bytes; a word of 0x0102 goes out as 02 01.
        for (unsigned word : { unsigned(fixture.connectionKind), 0u, unsigned(fixture.transport) }) {
            words.push_back(static_cast<char>(word & 0xFF));
            words.push_back(static_cast<char>(word >> 8));
        }
        return done(words);
    }
    case vekwire::Status: {
        auto reply = m_responder.statusReply();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::DeviceID: {
        auto reply = m_responder.deviceIDReply();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::Control: {
        auto reply = m_responder.reply(payload);
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    case vekwire::End4Write:
        // Only stores the command, replacing an unread earlier one; the responder is not asked
        // until the matching read.
        if (m_current)
            m_current->lastEnd4Command = payload;
        return done({});
    case vekwire::End4Read: {
        if (!m_current || m_current->lastEnd4Command.empty())
            return failed();
        auto reply = m_responder.reply(m_current->lastEnd4Command);
        // Each written command serves a single read, so a second read without a new write gets
        // Failed.
        m_current->lastEnd4Command.clear();
        return reply ? std::optional(done(*reply)) : std::nullopt;
    }
    default:
        return failed();
    }
}

} // namespace printersim
