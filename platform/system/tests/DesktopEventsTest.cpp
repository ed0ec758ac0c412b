// The desktop's events: a volume announced by another process reaches the watch; a watch of a service
// that is not on the bus fails at once with its reason.
#include <platform/system/DesktopEvents.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <testing/PrivateBus.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace platform {
namespace {

TEST(DesktopEventsTest, AnnouncedVolumesAreHeardAndAnAbsentLogindIsAnErrorAtOnce)
{
    auto bus = testing::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error();
    // The process's centre takes its bus at first use: this one.
    ::setenv(DistributedNotificationCenter::busVariable, bus.value()->address().c_str(), 1);
    ::setenv(DesktopEvents::desktopBusVariable, bus.value()->address().c_str(), 1);
    std::vector<std::string> mounted;
    auto volumes = DesktopEvents::watchVolumes(RunLoop::current(), [&](const std::string& path) { mounted.push_back(path); });
    ASSERT_TRUE(volumes) << volumes.error();
    auto posted = Task::run(POST_NOTIFICATION_TOOL, { DesktopEvents::volumeDidMountAnnouncement, "-", "NSDevicePath=/tmp/Norvo/ZUL/Mount/Driver" });
    ASSERT_TRUE(posted && posted->exitStatus == 0);
    // One without a path is no mount.
    posted = Task::run(POST_NOTIFICATION_TOOL, { DesktopEvents::volumeDidMountAnnouncement, "-" });
    ASSERT_TRUE(posted && posted->exitStatus == 0);
    ASSERT_TRUE(RunLoop::current().runUntil([&] { return !mounted.empty(); }, std::chrono::seconds(60)));
    RunLoop::current().runUntilIdle();
    EXPECT_EQ(mounted, std::vector<std::string> { "/tmp/Norvo/ZUL/Mount/Driver" });

    auto power = DesktopEvents::watchPower(RunLoop::current(), [](bool) { });
    ASSERT_FALSE(power);
    EXPECT_EQ(power.error().code(), DesktopEvents::ServiceAbsent);
    EXPECT_NE(power.error().message().find("logind is not running"), std::string::npos) << power.error();
    volumes.value().reset();
    ::unsetenv(DesktopEvents::desktopBusVariable);
    ::unsetenv(DistributedNotificationCenter::busVariable);
}

} // namespace
} // namespace platform
