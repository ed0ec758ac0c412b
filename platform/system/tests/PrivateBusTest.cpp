// The tests' private bus: a test program that dies, even by SIGKILL, leaves no daemon behind holding its
// output open.
#include <testing/PrivateBus.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// Only a guard against a hang: every wait ends on the event it waits for.
constexpr auto eventLimit = std::chrono::seconds(60);

TEST(PrivateBusTest, DaemonEndsWithTheTestProgramThatStartedIt)
{
    Task program;
    auto said = std::make_shared<std::string>();
    program.setExecutablePath(HOLD_PRIVATE_BUS_TOOL);
    program.setStandardInput(Task::Stream::Pipe);
    program.setStandardOutput(Task::Stream::Pipe);
    program.setOutputHandler([said](std::string_view chunk) { said->append(chunk); });
    program.setEndsWithParent(true);
    ASSERT_TRUE(program.launch());
    ASSERT_TRUE(RunLoop::current().runUntil(
        [&] { return said->find('\n') != std::string::npos || program.hasTerminated(); }, eventLimit));
    const pid_t daemon = static_cast<pid_t>(std::atoi(said->c_str()));
    ASSERT_GT(daemon, 0) << *said;
    // Opened while the program still holds the daemon, so the descriptor names that very process.
    const int daemonFd = static_cast<int>(::syscall(SYS_pidfd_open, daemon, 0));
    ASSERT_GE(daemonFd, 0);

    ASSERT_TRUE(program.kill());
    ASSERT_TRUE(program.waitUntilExit(eventLimit));
    EXPECT_EQ(program.terminationSignal(), SIGKILL);
    pollfd ended { daemonFd, POLLIN, 0 };
    EXPECT_EQ(::poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(eventLimit).count())), 1)
        << "the daemon outlived the program that started it";
    ::close(daemonFd);
}

} // namespace
} // namespace platform
