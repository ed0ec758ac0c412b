// A network of the test program's own: wired and wireless searches send directed broadcasts onto
// every subnet of the computer, and in a fresh network namespace those reach nothing outside this
// process. Entered while the program starts, before any thread, so that every thread lives in it.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

// False where namespaces cannot be made (not root).
inline bool enterPrivateNetwork()
{
    static const bool entered = [] {
        if (::unshare(CLONE_NEWNET) != 0)
            return false;
        // The loopback interface of the new network starts down.
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0)
            return false;
        ifreq request {};
        std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
        bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
        request.ifr_flags |= IFF_UP;
        up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
        ::close(fd);
        return up;
    }();
    return entered;
}

inline const bool g_privateNetwork = enterPrivateNetwork();

// Runs that search run only inside the program's own network.
#define REQUIRE_PRIVATE_NETWORK(flow)                                                                  \
    if (!(flow).isolated)                                                                              \
    GTEST_SKIP() << "no network namespace of its own"

