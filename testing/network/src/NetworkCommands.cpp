// The commands that lay a test network out.
#include "NetworkCommands.h"

#include <platform/core/Task.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace testnet::detail {

platform::Expected<void> runIp(const std::vector<std::string>& arguments, const std::string& namespacePath)
{
    std::string program = "/usr/sbin/ip";
    std::vector<std::string> line = arguments;
    if (!namespacePath.empty()) {
        line.insert(line.begin(), { "--net=" + namespacePath, "--", program });
        program = "/usr/bin/nsenter";
    }
    auto result = platform::Task::run(program, line);
    if (!result)
        return result.error();
    if (result.value().terminatedBySignal || result.value().exitStatus != 0) {
        std::string command = "ip";
        for (const auto& argument : arguments)
            command += " " + argument;
        return platform::Error("testnet", 2, command + ": " + result.value().standardError);
    }
    return {};
}

void removeLink(const std::string& name)
{
    if (!runIp({ "link", "show", name }))
        return;
    if (!runIp({ "link", "del", name })) {
        // Nothing more to do: a link that cannot go stays until the process's network goes.
    }
}

platform::Expected<void> awaitForwarding(const std::string& link)
{
    // The process's /sys shows the machine's network, not its own: ask ip.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        auto shown = platform::Task::run("/usr/sbin/ip", { "-d", "-o", "link", "show", "dev", link });
        if (!shown)
            return shown.error();
        const std::string& text = shown.value().standardOutput;
        if (text.find("LOWER_UP") != std::string::npos && text.find("bridge_slave state forwarding") != std::string::npos)
            return {};
        if (std::chrono::steady_clock::now() > giveUp)
            return platform::Error("testnet", 4, link + " does not forward: " + text);
        std::this_thread::yield();
    }
}

platform::Expected<int> makeNamespace()
{
    // Only the thread that unshares moves; it holds the new network open for us and ends.
    int fd = -1;
    int error = 0;
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            error = errno;
            return;
        }
        fd = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            error = errno;
    }).join();
    if (fd < 0)
        return platform::Error::posix(error, "cannot make a network namespace");
    return fd;
}

} // namespace testnet::detail
