// A private D-Bus daemon for tests: started with the test configuration, stopped when the object goes,
// and killed with the test process when that dies first, however it dies.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::testing {

class PrivateBus {
public:
    // What the bus lets its clients do: send and hear notifications only, or also own names and call
    // methods (a mocked service on the bus).
    enum class Policy { Notifications, Services };

    // Starts dbus-daemon on the calling thread's run loop and waits for the address it prints once it
    // listens. Fails when the daemon cannot start or ends without printing one.
    static Expected<std::unique_ptr<PrivateBus>> start(Policy policy = Policy::Notifications);
    ~PrivateBus();

    const std::string& address() const { return m_address; }
    pid_t daemonProcess() const { return m_daemon.processIdentifier(); }

private:
    PrivateBus() = default;

    Task m_daemon;
    std::string m_address;
};

// One private bus for a whole test program, named in the notification bus setting before anything
// uses the process's notification centre (which keeps the bus of its first use). Add it with
// ::testing::AddGlobalTestEnvironment.
class PrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<PrivateBus> m_bus;
};

} // namespace platform::testing
