// Starts a private dbus-daemon and reads its address from its first line of output.
#include <testing/PrivateBus.h>

#include <platform/core/RunLoop.h>

#include <chrono>
#include <cstdlib>

namespace platform::testing {

Expected<std::unique_ptr<PrivateBus>> PrivateBus::start(Policy policy)
{
    std::string config = policy == Policy::Services ? PRIVATE_SERVICE_BUS_CONFIG : PRIVATE_BUS_CONFIG;
    std::unique_ptr<PrivateBus> bus(new PrivateBus);
    // Shared with the handler, which stays set for the daemon's whole life.
    auto printed = std::make_shared<std::string>();
    bus->m_daemon.setExecutablePath("/usr/bin/dbus-daemon");
    bus->m_daemon.setArguments({ "--nofork", "--print-address=1", "--config-file=" + config });
    bus->m_daemon.setStandardInput(Task::Stream::Null);
    bus->m_daemon.setStandardOutput(Task::Stream::Pipe);
    bus->m_daemon.setOutputHandler([printed](std::string_view chunk) { printed->append(chunk); });
    // Killed with the test process: a crashed test leaves no daemon behind holding its error output open.
    bus->m_daemon.setEndsWithParent(true);
    if (auto launched = bus->m_daemon.launch(RunLoop::current()); !launched)
        return launched.error();
    // The daemon prints its address once it listens; the limit only guards against a daemon that hangs.
    RunLoop::current().runUntil(
        [&] { return printed->find('\n') != std::string::npos || bus->m_daemon.hasTerminated(); },
        std::chrono::seconds(60));
    auto end = printed->find('\n');
    if (end == std::string::npos)
        return Error("test", 1, "dbus-daemon printed no address: " + *printed);
    bus->m_address = printed->substr(0, end);
    return bus;
}

PrivateBus::~PrivateBus()
{
    if (m_daemon.terminate())
        m_daemon.waitUntilExit(std::chrono::seconds(60));
}

void PrivateBusEnvironment::SetUp()
{
    auto bus = PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error();
    m_bus = std::move(bus.value());
    // The centre's own header names the variable; this helper stays below the library.
    ::setenv("SUITE_NOTIFICATION_BUS", m_bus->address().c_str(), 1);
}

void PrivateBusEnvironment::TearDown()
{
    m_bus.reset();
}

} // namespace platform::testing
