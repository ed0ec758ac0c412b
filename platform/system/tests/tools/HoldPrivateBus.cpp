// Test tool: starts a private bus as a test program does, prints the daemon's process ID and holds the
// bus until its standard input ends, so that a test can kill it and see what stays behind.
#include <testing/PrivateBus.h>

#include <cstdio>

#include <unistd.h>

int main()
{
    auto bus = platform::testing::PrivateBus::start();
    if (!bus) {
        std::fprintf(stderr, "hold-private-bus: %s\n", bus.error().describe().c_str());
        return 1;
    }
    std::printf("%d\n", static_cast<int>((*bus)->daemonProcess()));
    std::fflush(stdout);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}
