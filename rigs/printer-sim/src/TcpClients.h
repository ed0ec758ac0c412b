// The TCP connections one simulated protocol accepts on its listener.
//
// Each connection's bytes are gathered on the run loop into its own buffer; the protocol's consumer takes
// whole frames from it and answers with sendAll(). A consumer that returns false, a closed peer or a read
// error ends the connection; the closed callback hears of it. `State` is what the protocol keeps per connection beside the buffer.
#pragma once

#include <platform/core/RunLoop.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

// Writes all of `bytes`; false when the peer is gone.
inline bool sendAll(int fd, const std::string& bytes)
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

struct NoClientState { };

template <class State = NoClientState>
class TcpClients {
public:
    struct Client : State {
        int fd = -1;
        std::string input;
        platform::NotifierHandle notifier;
    };
    using Consumer = std::function<bool(Client&)>;

    explicit TcpClients(Consumer consumer, std::function<void(Client&)> closed = {})
        : m_consumer(std::move(consumer))
        , m_closed(std::move(closed))
    {
    }
    ~TcpClients()
    {
        for (auto& [fd, client] : m_clients) {
            client->notifier.cancel();
            ::close(fd);
        }
    }
    TcpClients(const TcpClients&) = delete;
    TcpClients& operator=(const TcpClients&) = delete;

    // Takes one pending connection; the listener stays readable for the rest.
    void accept(platform::RunLoop& loop, int listener)
    {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = loop.addNotifier(fd, platform::RunLoop::Readable, [this, fd](auto) { serve(fd); });
        m_clients[fd] = std::move(client);
    }

private:
    void serve(int fd)
    {
        auto found = m_clients.find(fd);
        if (found == m_clients.end())
            return;
        char chunk[4096];
        ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            return;
        if (got > 0) {
            found->second->input.append(chunk, static_cast<std::size_t>(got));
            if (m_consumer(*found->second))
                return;
        }
        found->second->notifier.cancel();
        if (m_closed)
            m_closed(*found->second);
        ::close(fd);
        m_clients.erase(found);
    }

    Consumer m_consumer;
    std::function<void(Client&)> m_closed;
    std::map<int, std::unique_ptr<Client>> m_clients;
};

} // namespace printersim
