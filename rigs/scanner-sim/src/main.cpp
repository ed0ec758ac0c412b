// The simulated scanner: answers the "IS" transport and the scanner command protocol on 127.0.0.1, one
// connection at a time, and prints one ready line, "scanner-sim ready is=127.0.0.1:PORT".
//
//   scanner-sim --fixture FILE [--port N] [--watch-stdin]
// With --watch-stdin it ends when its standard input closes, so it never outlives the test that
// started it.
#include "ScannerResponder.h"

#include <platform/core/Json.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns the exit code so that main() can leave with it directly: 2 for a wrong command line,
// where a failed start gives 1.
int usage()
{
    std::fprintf(stderr, "usage: scanner-sim --fixture FILE [--port N] [--watch-stdin]\n");
    return 2;
}

// send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
// gone into an error result instead of a signal. Empty input succeeds without sending, which is
// what serve() relies on when feed() has no answer yet.
bool sendAll(int fd, const Bytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t step = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (step <= 0)
            return false;
        sent += static_cast<std::size_t>(step);
    }
    return true;
}

// Serves one client until it goes; false when standard input closed meanwhile.
bool serve(int client, const platform::Value& fixture, bool watchInput)
{
    // A new responder for each client, so half-received packets, the busy count and the event flag
    // never carry over to the next connection.
    ScannerResponder responder(fixture);
    if (!sendAll(client, responder.greeting()))
        return true;
    if (fixture["closeAfterGreeting"].toBoolean())
        return true;
    for (;;) {
        // Standard input is watched here as well as in main(), since main() doesn't get back to
        // its own poll until this client is done. Without `watchInput` only the first entry is
        // passed to poll().
        pollfd fds[2] = { { client, POLLIN, 0 }, { STDIN_FILENO, POLLIN, 0 } };
        if (::poll(fds, watchInput ? 2 : 1, -1) < 0)
            continue;
        if (watchInput && fds[1].revents) {
            char ignored[256];
            // Input that does arrive is read and thrown away; left unread, it would make poll()
            // return at once every time. Only end of input or an error ends the program.
            if (::read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
                return false;
        }
        // Any event goes on to recv(), not just POLLIN, so that a hang-up or error shows there as
        // a result of 0 or less and ends the connection.
        if (!fds[0].revents)
            continue;
        std::uint8_t buffer[65536];
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return true;
        if (!sendAll(client, responder.feed(buffer, static_cast<std::size_t>(got))))
            return true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string fixturePath;
    // Port 0 lets the system pick a free one; the ready line then tells which.
    long port = 0;
    bool watchInput = false;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        // An option that lacks its value fails the `index + 1` test and ends up in the usage
        // branch like an unknown word.
        if (argument == "--fixture" && index + 1 < argc) {
            fixturePath = argv[++index];
        } else if (argument == "--port" && index + 1 < argc) {
            port = std::strtol(argv[++index], nullptr, 10);
            if (port < 0 || port > 65535)
                return usage();
        } else if (argument == "--watch-stdin") {
            watchInput = true;
        } else {
            return usage();
        }
    }
    if (fixturePath.empty())
        return usage();
    auto fixture = platform::Json::readFile(fixturePath);
    if (!fixture || !fixture->isDictionary()) {
        std::fprintf(stderr, "scanner-sim: cannot read the fixture %s\n", fixturePath.c_str());
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // getsockname() comes last and writes the bound address back into `address`, so the port
    // printed below is the real one even when 0 was asked for.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener, 4) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("scanner-sim: listen");
        return 1;
    }
    std::printf("scanner-sim ready is=127.0.0.1:%u\n", unsigned(ntohs(address.sin_port)));
    // Output to a pipe is buffered in blocks, so without the flush the reader would wait for a
    // line that stays in this process. By now listen() has succeeded, and a client may connect as
    // soon as it sees the line.
    std::fflush(stdout);

    for (;;) {
        pollfd fds[2] = { { listener, POLLIN, 0 }, { STDIN_FILENO, POLLIN, 0 } };
        if (::poll(fds, watchInput ? 2 : 1, -1) < 0)
            continue;
        if (watchInput && fds[1].revents) {
            char ignored[256];
            if (::read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
                break;
        }
        if (!(fds[0].revents & POLLIN))
            continue;
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        bool goOn = serve(client, *fixture, watchInput);
        ::close(client);
        if (!goOn)
            break;
    }
    ::close(listener);
    return 0;
}
