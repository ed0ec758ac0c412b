// Local stand-ins of the update, redirect and data-collection servers on 127.0.0.1.
//
//   local-servers --fixtures DIR [--port N] [--tls-certificate PEM --tls-key PEM]
//
// Prints "READY port=N" on standard output once it listens, and stops when its standard input closes
// or it is terminated.
#include "FaultRules.h"
#include "LocalServers.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path fixtures;
    int port = 0;
    std::filesystem::path certificate, key;
    // An option that is last on the line has no value, so it falls to the usage message like an
    // unknown one.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--fixtures" && i + 1 < argc) {
            fixtures = argv[++i];
        } else if (argument == "--port" && i + 1 < argc) {
            try {
                port = std::stoi(argv[++i]);
            } catch (...) {
                // -1 marks an unreadable number and is turned down by the range check below.
                port = -1;
            }
        } else if (argument == "--tls-certificate" && i + 1 < argc) {
            certificate = argv[++i];
        } else if (argument == "--tls-key" && i + 1 < argc) {
            key = argv[++i];
        } else {
            std::cerr << "usage: local-servers --fixtures DIR [--port N] [--tls-certificate PEM --tls-key PEM]\n";
            return 2;
        }
    }
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures) || port < 0 || port > 65535) {
        std::cerr << "local-servers: a fixture folder and a port from 0 to 65535 are needed\n";
        return 2;
    }
    // True when exactly one of the two was given.
    if (certificate.empty() != key.empty()) {
        std::cerr << "local-servers: TLS needs both a certificate and a key\n";
        return 2;
    }
    std::optional<LocalServers::Tls> tls;
    if (!certificate.empty())
        tls = LocalServers::Tls { certificate, key };
    std::string problem;
    // The rules are read before a port is taken. Bad arguments or rules end with status 2, a
    // failed set-up with 1.
    auto faults = FaultRules::parse(readWhole(fixtures / "faults.txt"), problem);
    if (!faults) {
        std::cerr << "local-servers: faults.txt: " << problem << "\n";
        return 2;
    }
    LocalServers servers(fixtures, std::move(*faults), readWhole(fixtures / "redirect.txt"), tls);
    if (!servers.isValid()) {
        std::cerr << "local-servers: the TLS certificate or key cannot be loaded\n";
        return 1;
    }
    int bound = servers.bind(port);
    if (bound < 0) {
        std::cerr << "local-servers: cannot listen on 127.0.0.1\n";
        return 1;
    }
    // Input is read and dropped. When the other end closes, read returns 0, or -1 on an error, and
    // stop() lets serve() return in the main thread.
    std::thread watcher([&servers] {
        char buffer[256];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        servers.stop();
    });
    watcher.detach();
    // Prints the bound port, since 0 asks the system to choose one. Output to a pipe is buffered,
    // so without the flush the waiting parent would not see the line.
    std::printf("READY port=%d\n", bound);
    std::fflush(stdout);
    servers.serve();
    return 0;
}
