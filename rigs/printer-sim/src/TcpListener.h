// A listening TCP socket of one simulated protocol on a given local address (127.0.0.1 when
// empty) and port (0: any free one).
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace printersim {

// The listening descriptor (non-blocking) and the port it took; -1 with a message on stderr.
inline int listenTcp(const std::string& bindAddress, std::uint16_t port, std::uint16_t& bound, const char* module)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    std::string host = bindAddress.empty() ? "127.0.0.1" : bindAddress;
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        std::fprintf(stderr, "printer-sim: %s: bad bind address %s\n", module, host.c_str());
        return -1;
    }
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    if (listener >= 0)
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0) {
        std::fprintf(stderr, "printer-sim: %s: cannot listen: %s\n", module, std::strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return -1;
    }
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    bound = ntohs(address.sin_port);
    return listener;
}

} // namespace printersim
