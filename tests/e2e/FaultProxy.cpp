/*
 * Relays protocol frames between clients and a printer on the loopback address, and delays, alters
 * or withholds them as the current mode says. One thread runs a poll loop: a client's request goes
 * on to the printer or is kept, and an answer joins its connection's queue, from which it is sent
 * when its time has come. Connections belong to that thread alone and need no lock; the mode, the
 * pending switch, the delays and the print data count are shared and guarded by m_mutex. Other
 * threads change the mode and wake the loop, which notices the change on its next round and
 * releases what the old mode held back.
 */
#include "FaultProxy.h"

#include <io-plugin/VEKWire.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <list>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// send may take just a part, so it goes on from the first unsent byte. MSG_NOSIGNAL turns a closed
// peer into a false result; without it SIGPIPE could end the whole test process.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        sent += std::size_t(wrote);
    }
    return true;
}

// False when the peer has closed or failed.
bool receive(int fd, std::string& into)
{
    char chunk[64 * 1024];
    ssize_t got = 0;
    do
        got = ::recv(fd, chunk, sizeof chunk, 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return false;
    // Appended, as a frame can arrive in pieces: its beginning waits in the buffer for the next
    // call.
    into.append(chunk, std::size_t(got));
    return true;
}

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Returns a connected socket that the caller must close, or -1. TCP_NODELAY keeps small frames
// from waiting in the kernel, so that delays come from the mode.
int connectTo(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Starts from a valid frame and overwrites the four length bytes after its first byte, lowest byte
// first: a size of 0x010203 would be written as 03 02 01 00. The length is one more than the
// maximum, while the payload stays short.
std::string overLongAnswer()
{
    std::string frame = vekwire::encodeFrame(vekwire::Done, "more than a frame holds");
    const std::uint32_t size = vekwire::maximumPayload + 1;
    for (int index = 0; index < 4; ++index)
        frame[1 + index] = char((size >> (8 * index)) & 0xFF);
    return frame;
}

} // namespace

struct FaultProxy::Held {
    std::string bytes;
    std::optional<Clock::time_point> at; // none: until the mode lets it go
    // Set for a cut answer: the connection ends once the bytes are sent, so the client meets the
    // end of the stream instead of waiting for the other half.
    bool closeAfter = false;
};

// Owns both sockets: taking it off the list closes them. It must not be copied, as both copies
// would close the same descriptors; the list builds it in place.
struct FaultProxy::Connection {
    int client = -1;
    int printer = -1;
    // Bytes received that do not make a whole frame yet.
    std::string fromClient, fromPrinter;
    std::deque<std::string> kept; // whole requests not passed on
    std::deque<Held> held;        // answers on their way to the client, in their order
    // Just a mark, since loops over the list may be running when it is set; the main loop removes
    // the connection later.
    bool closed = false;
    ~Connection()
    {
        if (client >= 0)
            ::close(client);
        if (printer >= 0)
            ::close(printer);
    }
};

FaultProxy::FaultProxy(const std::string& printer) : m_printer(printer)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose a free port, which getsockname then reports.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last, as run polls both the listener and the eventfd. When listening fails no thread
    // is started, and endpoint stays empty.
    m_thread = std::thread(&FaultProxy::run, this);
}

FaultProxy::~FaultProxy()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        wake();
        // The thread has to end before the descriptors are closed below, as it may still be
        // polling them.
        m_thread.join();
    }
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_wake >= 0)
        ::close(m_wake);
}

std::string FaultProxy::endpoint() const { return m_listener < 0 ? std::string() : "127.0.0.1:" + std::to_string(m_port); }

void FaultProxy::wake()
{
    // The eventfd adds up what is written, so a wake that comes while the thread is busy is still
    // there at its next poll, and several wakes count as one.
    const std::uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
}

void FaultProxy::setMode(Mode mode)
{
    {
        std::lock_guard lock(m_mutex);
        m_mode = mode;
        // A pending switch is dropped, so that later print data cannot replace the mode set here.
        m_switch.reset();
    }
    wake();
}

void FaultProxy::switchAfterPrintData(std::uint64_t bytes, Mode mode)
{
    std::lock_guard lock(m_mutex);
    // The threshold is a total: with 4000 bytes passed on so far and bytes = 3000, the switch
    // comes at 7000. An earlier pending switch is replaced.
    m_switch = {m_printData + bytes, mode};
}

void FaultProxy::setDelays(std::chrono::milliseconds late, std::chrono::milliseconds slow)
{
    // The delays are read when a frame is handled, so answers already queued keep their times.
    std::lock_guard lock(m_mutex);
    m_late = late;
    m_slow = slow;
}

std::uint64_t FaultProxy::printData() const
{
    std::lock_guard lock(m_mutex);
    return m_printData;
}

bool FaultProxy::awaitSwitch(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The switch has come when none is pending, so this returns true at once if none was set. The
    // wait gives up the mutex, which the proxy's thread needs to make the switch.
    return m_switched.wait_for(lock, limit, [&] { return !m_switch; });
}

void FaultProxy::run()
{
    const std::uint16_t printerPort = std::uint16_t(std::stoi(m_printer.substr(m_printer.rfind(':') + 1)));
    std::list<Connection> connections;
    Mode applied = Mode::Pass;
    std::optional<Clock::time_point> wakeUp; // of a late printer
    // The lock is released on return, so the cases that switch on the result can lock the mutex
    // again.
    auto current = [&] {
        std::lock_guard lock(m_mutex);
        return m_mode;
    };
    auto passOn = [&](Connection& connection, const vekwire::Frame& frame) {
        if (!sendAll(connection.printer, vekwire::encodeFrame(frame.code, frame.payload))) {
            connection.closed = true;
            return;
        }
        if (frame.code != vekwire::PrintData)
            return;
        std::lock_guard lock(m_mutex);
        m_printData += frame.payload.size();
        // Checked after the frame is sent: with a threshold of 7000 and 6500 bytes passed on, a
        // payload of 1000 still reaches the printer whole, and the next request meets the new
        // mode.
        if (m_switch && m_printData >= m_switch->first) {
            m_mode = m_switch->second;
            m_switch.reset();
            m_switched.notify_all();
        }
    };
    auto onRequest = [&](Connection& connection, const vekwire::Frame& frame) {
        const auto now = Clock::now();
        switch (current()) {
        case Mode::Gone:
        case Mode::Drop: connection.closed = true; return;
        case Mode::Silent: connection.kept.push_back(vekwire::encodeFrame(frame.code, frame.payload)); return;
        case Mode::Refuse:
            if (frame.code == vekwire::PrintData) {
                // Queued rather than sent directly, so that it stays behind answers still waiting.
                connection.held.push_back({vekwire::encodeFrame(vekwire::Failed, {}), now});
                return;
            }
            break;
        case Mode::Late:
            // Set by the first request alone. With a delay of 7000 ms, an answer after 20 ms waits
            // until 7000, and one after 7500 goes at once.
            if (!wakeUp) {
                std::lock_guard lock(m_mutex);
                wakeUp = now + m_late;
            }
            break;
        default: break;
        }
        passOn(connection, frame);
    };
    auto onAnswer = [&](Connection& connection, std::string answer) {
        const auto now = Clock::now();
        switch (current()) {
        case Mode::Gone:
        case Mode::Drop: connection.closed = true; return;
        case Mode::Silent:
        case Mode::Stall: connection.held.push_back({std::move(answer), std::nullopt}); return;
        case Mode::Late: connection.held.push_back({std::move(answer), std::max(now, wakeUp.value_or(now))}); return;
        case Mode::Slow: {
            std::lock_guard lock(m_mutex);
            auto at = now + m_slow;
            // Not due before the answer ahead of it: if that one is due at 1000 ms and the delay
            // is then cut to 100, an answer at 50 ms is due at 1000, not 150.
            if (!connection.held.empty() && connection.held.back().at)
                at = std::max(at, *connection.held.back().at);
            connection.held.push_back({std::move(answer), at});
            return;
        }
        case Mode::Garbage: connection.held.push_back({"garbage, and no frame of the protocol", now}); return;
        case Mode::Cut: connection.held.push_back({answer.substr(0, answer.size() / 2), now, true}); return;
        case Mode::OverLong: connection.held.push_back({overLongAnswer(), now}); return;
        case Mode::Pass:
        case Mode::Refuse: connection.held.push_back({std::move(answer), now}); return;
        }
    };
    // What waits for a mode goes on in the new one.
    auto modeChanged = [&](Mode mode) {
        // Forgotten, so that a later time in Late mode starts a delay of its own.
        if (mode != Mode::Late)
            wakeUp.reset();
        const bool holding = mode == Mode::Silent || mode == Mode::Stall;
        for (auto& connection : connections) {
            if (mode == Mode::Gone) {
                connection.closed = true;
                continue;
            }
            if (holding)
                continue;
            for (auto& held : connection.held)
                if (!held.at)
                    held.at = Clock::now();
            // Moved out first, as onRequest may add to connection.kept again if print data passed
            // on here triggers a switch to Silent, and that would invalidate the iteration.
            auto kept = std::move(connection.kept);
            connection.kept.clear();
            for (const auto& request : kept) {
                std::string buffer = request;
                bool malformed = false;
                // Kept requests take the same way as new ones, so the new mode applies to them
                // too: Refuse, for example, answers kept print data with Failed.
                if (auto frame = vekwire::takeFrame(buffer, malformed))
                    onRequest(connection, *frame);
            }
        }
    };
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        if (const Mode mode = current(); mode != applied) {
            applied = mode;
            modeChanged(mode);
        }
        const auto now = Clock::now();
        for (auto& connection : connections) {
            // Just the front is looked at, so an answer without a time, or with a later one, holds
            // back those behind it and the order is kept.
            while (!connection.closed && !connection.held.empty() && connection.held.front().at && *connection.held.front().at <= now) {
                Held held = std::move(connection.held.front());
                connection.held.pop_front();
                if (!sendAll(connection.client, held.bytes) || held.closeAfter)
                    connection.closed = true;
            }
        }
        // Done before the poll list is built, so that its entries match the connections one to
        // one.
        connections.remove_if([](const Connection& connection) { return connection.closed; });

        int timeout = -1;
        for (const auto& connection : connections)
            if (!connection.held.empty() && connection.held.front().at) {
                // Rounded up: 0.4 ms cut to 0 would make poll return at once, again and again,
                // until the answer is due.
                auto left = std::chrono::ceil<std::chrono::milliseconds>(*connection.held.front().at - now).count();
                timeout = timeout < 0 ? int(std::max<long long>(left, 0)) : std::min(timeout, int(std::max<long long>(left, 0)));
            }
        std::vector<pollfd> fds{{m_wake, POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& connection : connections) {
            // In Stall mode unread data stays in the socket, so waiting for POLLIN would return at
            // once each time and keep the loop spinning.
            fds.push_back({connection.client, short(applied == Mode::Stall ? POLLRDHUP : POLLIN), 0});
            fds.push_back({connection.printer, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return;
        if (fds[0].revents) {
            // Reading sets the counter back to zero; otherwise the next poll would return at once.
            std::uint64_t count = 0;
            (void)!::read(m_wake, &count, sizeof count);
        }
        // Entries 0 and 1 are the eventfd and the listener; connection n, counted from 0, has its
        // client at 2 + 2n and its printer at 3 + 2n. The list must not change between building
        // fds and this loop.
        std::size_t index = 2;
        for (auto& connection : connections) {
            const short client = fds[index++].revents, printer = fds[index++].revents;
            // A stalled printer reads nothing, but it notices a connection that ends.
            if (applied == Mode::Stall && (client & (POLLRDHUP | POLLHUP | POLLERR))) {
                connection.closed = true;
                continue;
            }
            // Whole frames as they come; a peer that ends, or sends no frame of the protocol, ends the connection.
            auto readFrames = [&](int fd, std::string& buffer, auto&& onFrame) {
                bool malformed = !receive(fd, buffer);
                // One read can bring several frames. The loop stops as soon as handling one of
                // them closes the connection.
                while (!connection.closed && !malformed) {
                    auto frame = vekwire::takeFrame(buffer, malformed);
                    if (!frame)
                        break;
                    onFrame(*frame);
                }
                connection.closed = connection.closed || malformed;
            };
            if (client & (POLLIN | POLLHUP | POLLERR))
                readFrames(connection.client, connection.fromClient, [&](const vekwire::Frame& frame) { onRequest(connection, frame); });
            if (!connection.closed && (printer & (POLLIN | POLLHUP | POLLERR)))
                readFrames(connection.printer, connection.fromPrinter,
                    [&](const vekwire::Frame& frame) { onAnswer(connection, vekwire::encodeFrame(frame.code, frame.payload)); });
        }
        // Accepted after the loop above, as a new connection has no entries in fds yet.
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                int one = 1;
                ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                const int printer = applied == Mode::Gone ? -1 : connectTo(printerPort);
                if (printer < 0) {
                    ::close(client);
                } else {
                    connections.emplace_back();
                    connections.back().client = client;
                    connections.back().printer = printer;
                }
            }
        }
    }
}
