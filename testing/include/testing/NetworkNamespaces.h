// Two network namespaces a test makes for itself, joined by a veth pair on 10.77.0.0/24 (engine
// 10.77.0.1, device 10.77.0.2), and a way to run engine code inside the first. Both are removed
// again at the end; their names carry the process id, so parallel runs do not meet.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class NamespacePair {
public:
    NamespacePair()
    {
        std::string id = std::to_string(::getpid());
        engine = "klpc-engine-" + id;
        device = "klpc-device-" + id;
        ok = run("ip netns add " + engine) && run("ip netns add " + device) &&
             run("ip -n " + engine + " link add klpc0 type veth peer name klpc1 netns " + device) &&
             run("ip -n " + engine + " addr add 10.77.0.1/24 broadcast 10.77.0.255 dev klpc0") &&
             run("ip -n " + device + " addr add 10.77.0.2/24 broadcast 10.77.0.255 dev klpc1") &&
             run("ip -n " + engine + " link set klpc0 up") && run("ip -n " + device + " link set klpc1 up") &&
             run("ip -n " + engine + " link set lo up") && run("ip -n " + device + " link set lo up");
    }
    // Another link in the engine's namespace that leads to no printer (a veth pair with both ends
    // there), so that the engine has more than one local interface; `up` brings both ends up.
    bool addSpareLink(const std::string& name, const std::string& address, bool up)
    {
        std::string in = "ip -n " + engine + " ";
        return run(in + "link add " + name + " type veth peer name " + name + "p") &&
               run(in + "addr add " + address + " dev " + name) &&
               (!up || (run(in + "link set " + name + " up") && run(in + "link set " + name + "p up")));
    }
    ~NamespacePair()
    {
        run("ip netns del " + engine);
        run("ip netns del " + device);
    }
    // Runs `body` on a thread that has joined the engine's namespace; false when it cannot join.
    bool insideEngine(const std::function<void()>& body) const
    {
        bool joined = false;
        std::thread thread([&] {
            int fd = ::open(("/var/run/netns/" + engine).c_str(), O_RDONLY | O_CLOEXEC);
            joined = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
            if (fd >= 0)
                ::close(fd);
            if (joined)
                body();
        });
        thread.join();
        return joined;
    }
    // The prefix that starts a program inside the device's namespace (SimulatedPrinter's prefix).
    std::vector<std::string> inDevice() const { return {"/usr/sbin/ip", "netns", "exec", device}; }

    std::string engine;
    std::string device;
    bool ok = false;

private:
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
};
