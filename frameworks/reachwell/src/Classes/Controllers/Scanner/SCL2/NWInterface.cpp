#include <reachwell/NWInterface.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class InterfaceIdentity : public platform::Object {
};

platform::Clock::Duration remaining(std::chrono::steady_clock::time_point deadline)
{
    auto now = platform::Clock::current().now();
    return deadline > now ? deadline - now : platform::Clock::Duration::zero();
}

} // namespace

NWInterface::NWInterface()
    : m_identity(platform::Value::opaque(platform::Ref<platform::Object>::adopt(new InterfaceIdentity)))
{
}

NWInterface::~NWInterface()
{
    closeStreams();
}

int NWInterface::openWithAddress(const std::string& address, std::uint16_t port)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (address.empty() || getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return errorCode;
    int result = errorCode;
    for (auto* entry = found; entry && result != 0; entry = entry->ai_next) {
        int fd = ::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, entry->ai_addr, entry->ai_addrlen) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            continue;
        }
        result = openWithSocket(fd);
    }
    freeaddrinfo(found);
    return result;
}

int NWInterface::openWithSocket(int socket)
{
    closeStreams();
    if (socket < 0)
        return errorCode;
    int flags = fcntl(socket, F_GETFL);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
        std::lock_guard guard(m_lock);
        m_socket = socket;
        m_connected = false;
        m_failed = false;
        m_inputEnded = false;
        m_inputOpen = true;
        m_outputOpen = true;
        m_inData.clear();
        m_outData.clear();
    }
    m_loop = &platform::RunLoop::current();
    m_notifier = m_loop->addNotifier(socket, platform::RunLoop::Readable | platform::RunLoop::Writable,
        [this](platform::RunLoop::Events events) { handleEvents(events); });
    bool open = m_loop->runUntil([this] { return m_connected || m_failed; }, m_timeout);
    if (!open || m_failed) {
        closeStreams();
        return errorCode;
    }
    updateInterest();
    return 0;
}

void NWInterface::handleEvents(platform::RunLoop::Events events)
{
    if (!m_connected) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            m_failed = true;
            m_notifier.cancel();
            return;
        }
        if (!(events & platform::RunLoop::Writable))
            return;
        m_connected = true;
    }
    if (events & (platform::RunLoop::Readable | platform::RunLoop::Error)) {
        std::uint8_t chunk[chunkSize];
        ssize_t got = ::recv(m_socket, chunk, sizeof chunk, 0);
        std::lock_guard guard(m_lock);
        if (got > 0) {
            m_inData.insert(m_inData.end(), chunk, chunk + got);
        } else if (got == 0) {
            m_inputEnded = true;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            m_failed = true;
        }
    }
    if (events & platform::RunLoop::Writable)
        flushOutput();
    updateInterest();
}

void NWInterface::flushOutput()
{
    std::lock_guard guard(m_lock);
    while (!m_outData.empty()) {
        ssize_t sent = ::send(m_socket, m_outData.data(), m_outData.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            m_outData.erase(m_outData.begin(), m_outData.begin() + sent);
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        m_failed = true;
        return;
    }
}

void NWInterface::updateInterest()
{
    // The loop's notifiers keep their interest, so one waiting for writability is replaced by one that
    // is not once nothing waits to go out (else the loop would spin on a writable socket).
    if (m_socket < 0 || !m_loop || !m_connected)
        return;
    bool wantWrite;
    bool full;
    {
        std::lock_guard guard(m_lock);
        wantWrite = !m_outData.empty();
        full = m_inData.size() >= maximumBuffered;
    }
    bool ended = m_inputEnded || m_failed || !m_inputOpen || full;
    platform::RunLoop::Events interest = (ended ? 0 : platform::RunLoop::Readable) | (wantWrite ? platform::RunLoop::Writable : 0);
    if (interest == m_interest && m_notifier.isActive())
        return;
    m_notifier.cancel();
    m_interest = interest;
    if (interest)
        m_notifier = m_loop->addNotifier(m_socket, interest, [this](platform::RunLoop::Events events) { handleEvents(events); });
}

int NWInterface::read(std::uint8_t* buffer, std::size_t length)
{
    return readUntil(buffer, length, platform::Clock::current().deadlineAfter(m_timeout));
}

int NWInterface::readUntil(std::uint8_t* buffer, std::size_t length, std::chrono::steady_clock::time_point deadline)
{
    if (length == 0)
        return 0;
    if (m_socket < 0 || !m_loop)
        return errorCode;
    auto enough = [&] {
        std::lock_guard guard(m_lock);
        return m_inData.size() >= length;
    };
    bool done = m_loop->runUntil([&] { return enough() || m_inputEnded || m_failed || !m_inputOpen; }, remaining(deadline));
    {
        std::lock_guard guard(m_lock);
        if (m_inData.size() < length) {
            if (!done)
                m_inputOpen = false;
            return errorCode;
        }
        std::memcpy(buffer, m_inData.data(), length);
        m_inData.erase(m_inData.begin(), m_inData.begin() + static_cast<std::ptrdiff_t>(length));
    }
    updateInterest();
    return 0;
}

int NWInterface::write(const std::uint8_t* bytes, std::size_t length)
{
    if (m_socket < 0 || !m_loop || !m_outputOpen || m_failed)
        return errorCode;
    {
        std::lock_guard guard(m_lock);
        m_outData.insert(m_outData.end(), bytes, bytes + length);
    }
    flushOutput();
    updateInterest();
    auto drained = [&] {
        std::lock_guard guard(m_lock);
        return m_outData.empty();
    };
    bool done = m_loop->runUntil([&] { return drained() || m_failed || !m_outputOpen; }, m_timeout);
    if (!done)
        m_outputOpen = false;
    return drained() && !m_failed ? 0 : errorCode;
}

bool NWInterface::isInputOpen() const
{
    return m_socket >= 0 && m_inputOpen;
}

bool NWInterface::isOutputOpen() const
{
    return m_socket >= 0 && m_outputOpen;
}

void NWInterface::closeInput()
{
    m_inputOpen = false;
}

void NWInterface::closeStreams()
{
    m_notifier.cancel();
    m_notifier = {};
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_connected = false;
    m_inputOpen = false;
    m_outputOpen = false;
    m_interest = 0;
    std::lock_guard guard(m_lock);
    m_inData.clear();
    m_outData.clear();
}

void NWInterface::close()
{
    closeStreams();
}
